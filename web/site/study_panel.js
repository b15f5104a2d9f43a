// The study panel: a batch, sweep, comparison, design or replication plan with the inputs of `vok-sim`,
// played in the background by the page's StudyPool (Web Workers).
//
// The studies, their fields, labels, hints and marks are the module's vocabulary (its
// "studies"), so the panel offers what the command line offers, with the same defaults. The
// panel hands the fields over as the text they are; a field with several words (such as
// "W=60/20/13 N=50/25/16") is a list of them, as the command line's repeated options are; a
// field the vocabulary says takes its items one a line is a box of lines: a design's factors,
// whose levels have commas of their own, apart by lines or spaces, and the scenarios B, whose
// lines are whole ("whole_lines"), a B a line as one --b, its approaches apart by commas or
// spaces (W=60/20/13,N=50/25/16). The module reads and checks everything, and says which mixes the editors give a field
// of mixes left empty. The result is the command line's table, a plot, and downloads: the
// result as JSON, the CSV `vok-sim` writes, the plot as SVG or PNG, and the study's file, which
// Open study (or a file dropped on the panel) plays again, as `vok-sim study FILE` does.

import { batchPlot, sweepPlot, comparePlot, pairsPlot, planPlot, designPlot, svgText, pngOf } from './study_plots.js';
import { save } from './downloads.js';
import { linkOf } from './link.js';
import { copyText } from './clipboard.js';
import { byId } from './page_elements.js';

/** @typedef {import('./study_pool.js').StudyPool} StudyPool */
/** @typedef {import('./study_pool.js').RunningStudy} RunningStudy */
// A study's option as the panel hands it over: a field's text or words, a link's text or
// texts, or the editors' mixes by letter.
/** @typedef {string | string[] | {[letter: string]: string}} PanelOption */
/** @typedef {{study: string, reply: StudyEnded, svg: SVGSVGElement, file: string}} ShownStudy */

/**
 * @param {string} id
 */
const $ = (id) => byId(id, HTMLElement);

/**
 * @param {unknown} error
 */
const messageOf = (error) => (error instanceof Error ? error.message : String(error));

// The plot of a study's result, as the module describes it.
/**
 * @param {StudyEnded} reply
 */
function plotOf(reply) {
  switch (reply.drawing) {
    case 'histograms':
      return batchPlot(reply.histograms, reply.result);
    case 'bands':
      return sweepPlot(reply.plot);
    case 'differences':
      return comparePlot(reply.plot);
    case 'pairs':
      return pairsPlot(reply.plot);
    case 'aims':
      return planPlot(reply.plot);
    case 'design':
      return designPlot(reply.plot);
  }
}

export class StudyPanel {
  // `pool` is the page's StudyPool (its `calls` the page's ModuleCalls), `vocabulary` the module's.
  /**
   * @param {StudyPool} pool
   * @param {Vocabulary} vocabulary
   */
  constructor(pool, vocabulary) {
    this.pool = pool;
    this.calls = pool.calls;
    this.vocabulary = vocabulary;
    // By name, as own entries only: a link's ?study=constructor is no study.
    this.studies = new Map(vocabulary.studies.map((study) => [study.name, study]));
    /** @type {(() => void) | null} */
    this.cancel = null;
    /** @type {ShownStudy | null} */
    this.last = null;    // the last result
    /** @type {Map<string, Map<string, string>>} */
    this.values = new Map();  // what was typed, by study and then by key, kept when another study is chosen
    this.study = '';  // the study shown, once one is
    /** @type {{field: StudyField, input: HTMLInputElement | HTMLTextAreaElement}[]} */
    this.inputs = [];  // its fields
    /** @type {string | undefined} */
    this.workersText = undefined;  // how many workers play the study, once it says
    this.buildChooser();
    this.choose(vocabulary.studies[0].name);
    $('study-start').addEventListener('click', () => this.start());
    $('study-cancel').addEventListener('click', () => {
      if (this.cancel) this.cancel();
    });
    $('study-link').addEventListener('click', () => this.shareLink().catch((error) => this.showError(error)));
    $('study-save-json').addEventListener('click', () => this.saveJson());
    $('study-save-csv').addEventListener('click', () => this.saveCsv());
    $('study-save-svg').addEventListener('click', () => this.saveSvg());
    $('study-save-png').addEventListener('click', () => this.savePng().catch((error) => this.showError(error)));
    $('study-save-study').addEventListener('click', () => this.saveStudy());
    const picker = byId('study-open', HTMLInputElement);
    picker.addEventListener('change', () => {
      const file = picker.files && picker.files[0];
      picker.value = '';  // the same file again is a change too
      if (file) this.openFile(file);
    });
    const panel = $('study-panel');
    panel.addEventListener('dragover', (event) => {
      if (event.dataTransfer && event.dataTransfer.types.includes('Files')) event.preventDefault();
    });
    panel.addEventListener('drop', (event) => {
      const file = event.dataTransfer && event.dataTransfer.files[0];
      if (!file) return;
      event.preventDefault();  // not opened by the browser in place of the page
      this.openFile(file);
    });
    this.showDownloads();
  }

  buildChooser() {
    const box = $('study-kinds');
    for (const { name, title, about } of this.vocabulary.studies) {
      const label = document.createElement('label');
      const radio = document.createElement('input');
      radio.type = 'radio';
      radio.name = 'study-kind';
      radio.value = name;
      radio.id = `study-kind-${name}`;
      radio.addEventListener('change', () => this.choose(name));
      label.append(radio, ` ${title}`);
      label.title = about;
      box.appendChild(label);
    }
  }

  // Shows the fields of the study named `name` (one of the vocabulary's), each with what was typed in it before.
  /**
   * @param {string} name
   */
  choose(name) {
    this.keepValues();
    const study = this.studies.get(name);
    if (!study) throw new Error(`${name} is no study of the module's`);
    this.study = name;
    byId(`study-kind-${name}`, HTMLInputElement).checked = true;
    $('study-about').textContent = study.about;
    const fields = $('study-fields');
    fields.replaceChildren();
    this.inputs = [];
    for (const field of study.fields) fields.appendChild(this.field(name, field));
  }

  /**
   * @param {string} study
   * @param {StudyField} field
   */
  field(study, field) {
    const { key, name, label: words, hint, tip, required, lines } = field;
    const label = document.createElement('label');
    label.className = lines ? 'study-field study-lines' : 'study-field';
    const input = lines ? document.createElement('textarea') : document.createElement('input');
    if (input instanceof HTMLInputElement) input.type = 'text';
    else input.rows = 3;
    input.id = `study-${key.replace(/_/g, '-')}`;
    input.dataset.key = key;
    input.dataset.name = name;
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.value = (this.values.get(study) || new Map()).get(key) ?? '';
    input.title = tip;
    input.placeholder = hint;
    input.required = required;
    input.addEventListener('keydown', (event) => {
      // In a box of lines Enter starts a line; Ctrl+Enter starts the study, as Enter elsewhere.
      if (!(event instanceof KeyboardEvent)) return;
      if (event.key === 'Enter' && (!lines || event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        this.start();
      }
    });
    const caption = document.createElement('span');
    caption.textContent = words;
    if (required) {
      const mark = document.createElement('abbr');
      mark.className = 'study-required';
      mark.textContent = ` ${this.vocabulary.required.mark}`;
      mark.title = this.vocabulary.required.meaning;
      caption.append(mark);
    }
    label.append(caption, input);
    this.inputs.push({ field, input });
    return label;
  }

  keepValues() {
    if (!this.study) return;
    const typed = new Map();
    for (const { field, input } of this.inputs) typed.set(field.key, input.value);
    this.values.set(this.study, typed);
  }

  // The fields as the module takes them, by the page's names: text, a list where a field has
  // several words, and an empty field not given at all; then `extra` (a link's other names, a
  // Map) as they are; and last the editors' mixes where the module says a field of mixes left
  // empty takes them. No prototype: a link's `__proto__` is a name like any other.
  /**
   * @param {Map<string, string | string[]>} extra
   */
  options(extra = new Map()) {
    /** @type {{[name: string]: PanelOption}} */
    const options = Object.create(null);
    for (const { field, input } of this.inputs) {
      const parts = input.value.trim().split(field.whole_lines ? /\s*\n\s*/ : field.lines || field.commas ? /\s+/ : /[\s,]+/)
        .filter(Boolean);
      if (parts.length) options[field.name] = parts.length === 1 ? parts[0] : parts;
    }
    for (const [name, value] of extra) options[name] = value;
    const editors = this.calls.request('window_mixes', { study: this.study, options, syntax: 'text' });
    if (editors.name !== undefined) options[editors.name] = editors.mixes;
    return options;
  }

  // Sets the panel as a link asks (`values`: a Map of the link's names to a text or, for a
  // name given more than once, a list of texts) and starts the study. Returns the one line on
  // what is wrong with the link, or '' when the study started.
  /**
   * @param {string | string[] | undefined} study
   * @param {Map<string, string | string[]>} values
   */
  applyLink(study, values) {
    if (typeof study !== 'string' || !this.studies.has(study)) return this.refusalOf(study);
    this.choose(study);
    const extra = new Map(values);
    for (const { field, input } of this.inputs) {
      const value = extra.get(field.name);
      if (value !== undefined) input.value = [value].flat().join(field.lines ? '\n' : ' ');
      extra.delete(field.name);
    }
    // A name the study does not take goes to the module as it is, which names it.
    return this.start(extra);
  }

  // A study file chosen or dropped: its text, as openText takes it.
  /**
   * @param {Blob} file
   */
  openFile(file) {
    // No further than the module reads: past its largest study file it refuses the text.
    file.slice(0, this.vocabulary.study_file.largest + 1).text().then(
      (text) => this.openText(text), (error) => this.showError(error));
  }

  // Fills the panel's fields with the study a file's text holds, as the module reads it, and
  // plays it; returns the one line on what is wrong with the file, or '' when the study started.
  /**
   * @param {string} text
   */
  openText(text) {
    if (this.cancel) return '';  // one study at a time: this one is still going
    /** @type {StudyRead} */
    let read;
    try {
      read = this.calls.request('study_read', { text });
    } catch (error) {
      this.showError(error);
      return messageOf(error);
    }
    this.choose(read.study);
    for (const { field, input } of this.inputs) input.value = read.fields[field.name] ?? '';
    return this.start();
  }

  // The module's line on a study it does not offer, from a call that reads the name and does nothing else.
  /**
   * @param {string | string[] | undefined} study
   */
  refusalOf(study) {
    try {
      this.calls.request('window_mixes', { study, options: {} });
    } catch (error) {
      this.showError(error);
      return messageOf(error);
    }
    return '';
  }

  // Starts the study of the fields (and of `extra` options, a link's); returns the one line on
  // what is wrong with them, or '' when the study started.
  /**
   * @param {Map<string, string | string[]>} extra
   */
  start(extra = new Map()) {
    if (this.cancel) return '';  // one study at a time: this one is still going
    $('study-error').textContent = '';
    const study = this.study;
    /** @type {RunningStudy} */
    let running;
    const began = performance.now();
    try {
      running = this.pool.start({
        study,
        options: this.options(extra),
        syntax: 'text',
        onProgress: (done, total, workers) => this.progress(done, total, workers),
        keep: true,
      });
    } catch (error) {
      this.showError(error);
      return messageOf(error);
    }
    this.last = null;
    this.showDownloads();
    $('study-text').textContent = '';
    $('study-plot').replaceChildren();
    this.setRunning(running.cancel);
    running.promise.then(
      (reply) => {
        const seconds = ((performance.now() - began) / 1000).toFixed(1);
        try {
          const bar = byId('study-progress', HTMLProgressElement);
          if (!bar.hasAttribute('value')) bar.value = bar.max;
          this.show(study, reply);
          // Said last, so that whoever waits for "done" finds every result in place.
          $('study-status').textContent = reply.result === null ? 'failed' :
              `done: ${reply.runs_text} in ${seconds} s on ${this.workersText}`;
        } catch (error) {
          $('study-status').textContent = 'failed';
          this.showError(error);
        }
        this.setRunning(null);
      },
      (error) => {
        this.setRunning(null);
        if (messageOf(error) === 'cancelled') {
          $('study-status').textContent = 'cancelled';
        } else {
          $('study-status').textContent = 'failed';
          this.showError(error);
        }
      },
    );
    return '';
  }

  /**
   * @param {unknown} error
   */
  showError(error) {
    $('study-error').textContent = messageOf(error);
  }

  /**
   * @param {(() => void) | null} cancel
   */
  setRunning(cancel) {
    this.cancel = cancel;
    byId('study-start', HTMLButtonElement).disabled = Boolean(cancel);
    byId('study-cancel', HTMLButtonElement).disabled = !cancel;
    byId('study-open', HTMLInputElement).disabled = Boolean(cancel);  // one study at a time
    $('study-panel').dataset.busy = cancel ? 'true' : 'false';
  }

  /**
   * @param {number} done
   * @param {number | null} total
   * @param {number} workers
   */
  progress(done, total, workers) {
    const cores = this.pool.cores;
    this.workersText = `${workers} worker${workers === 1 ? '' : 's'}`;
    $('study-workers').textContent = cores === null ? this.workersText :
        `${this.workersText}: the browser says ${cores.said} core${cores.said === 1 ? '' : 's'}, ` +
        `${cores.usable} run at once`;
    const bar = byId('study-progress', HTMLProgressElement);
    if (total) {
      bar.max = total;
      bar.value = done;
      $('study-status').textContent = `${done} of ${total} runs`;
    } else {
      bar.removeAttribute('value');  // a plan: how many runs it needs is not known yet
      $('study-status').textContent = `${done} runs so far`;
    }
  }

  // The command line's table, the plot, and what can be saved of them; and the module's line
  // where a plan is not met (or stopped without a result, then the line alone).
  /**
   * @param {string} study
   * @param {StudyEnd} reply
   */
  show(study, reply) {
    if (reply.unmet !== null) $('study-error').textContent = reply.unmet;
    if (reply.result === null) return;
    $('study-text').textContent = reply.text ?? '';
    const svg = plotOf(reply);
    svg.classList.add('study-plot');
    $('study-plot').replaceChildren(svg);
    this.last = { study, reply, svg, file: this.calls.request('study_file').text };
    this.showDownloads();
  }

  showDownloads() {
    const last = this.last;
    byId('study-save-json', HTMLButtonElement).disabled = !last;
    byId('study-save-csv', HTMLButtonElement).disabled = !(last && last.reply.has_csv);
    byId('study-save-svg', HTMLButtonElement).disabled = !last;
    byId('study-save-png', HTMLButtonElement).disabled = !last;
    byId('study-save-study', HTMLButtonElement).disabled = !last;
  }

  /**
   * @param {ShownStudy} last
   * @param {string} extension
   */
  fileName({ study, reply }, extension) {
    return `vok-sim-${study}-seed-${reply.result.first_seed}.${extension}`;
  }

  // As `vok-sim <study> --json` prints it: the object on one line, and a newline.
  saveJson() {
    if (this.last) save(this.fileName(this.last, 'json'), this.last.reply.result_json, 'application/json');
  }

  // The study's file, with the seed it played first, as `vok-sim <study> --save-study` writes it.
  saveStudy() {
    if (this.last) save(this.fileName(this.last, 'study.json'), this.last.file, 'application/json');
  }

  saveCsv() {
    if (this.last && !this.cancel) save(this.fileName(this.last, 'csv'), this.pool.csv(), 'text/csv');
  }

  saveSvg() {
    if (this.last) save(this.fileName(this.last, 'svg'), svgText(this.last.svg), 'image/svg+xml');
  }

  async savePng() {
    if (this.last) save(this.fileName(this.last, 'png'), await pngOf(this.last.svg), 'image/png');
  }

  // The page's address with the study and its fields: opened, it plays the same study again.
  async shareLink() {
    /** @type {LinkPairs} */
    const pairs = [['study', this.study]];
    const options = this.options();
    for (const [key, value] of Object.entries(options)) {
      if (value !== null && typeof value === 'object' && !Array.isArray(value)) {
        for (const [letter, mix] of Object.entries(value)) pairs.push([key, `${letter}=${mix}`]);
      } else {
        for (const item of [value].flat()) pairs.push([key, item]);
      }
    }
    const link = linkOf(location.href.split(/[?#]/)[0], pairs);
    $('study-link-text').textContent = link;
    $('study-copy-status').textContent = await copyText(link, $('study-link-text'));
  }
}
