// The study panel: a batch, sweep, comparison or replication plan with the inputs of `vok-sim`,
// played in the background by the page's StudyPool (Web Workers).
//
// The fields are the module's parameters of the chosen study (its vocabulary), so the panel
// offers what the command line offers, with the same defaults. The panel hands them over as
// the text they are; a field with several words (such as "W=60/20/13 N=50/25/16") is a list of
// them, as the command line's repeated options are. The module reads and checks everything.
// A mix field left empty takes the editors' mixes. The result is the command line's table,
// a plot, and downloads: the result as JSON, the CSV `vok-sim` writes, the plot as SVG or PNG.

import { batchPlot, sweepPlot, comparePlot, planPlot, svgText, pngOf } from './study_plots.js';
import { save } from './downloads.js';
import { linkOf } from './link.js';
import { copyText } from './clipboard.js';

const $ = (id) => document.getElementById(id);

export const STUDIES = {
  batch: { title: 'Batch', about: 'many runs of the same mixes, summed up figure by figure' },
  sweep: { title: 'Sweep', about: "one approach's Straight share varied, runs at each share" },
  compare: { title: 'Compare', about: 'two scenarios on the same seeds, tested figure by figure' },
  plan: { title: 'Plan', about: 'how many runs give each named figure a narrow enough interval' },
};
const MIX_KEYS = ['mixes', 'a'];                    // left empty: the editors' mixes
const PLOTS = { batch: null, sweep: sweepPlot, compare: comparePlot, plan: planPlot };

// A key as the page spells it (camelCase, as the script API and the link take it), and as words.
const camel = (key) => key.replace(/_([a-z])/g, (_, letter) => letter.toUpperCase());
const words = (key) => key.replace(/_/g, ' ');

export class StudyPanel {
  // `pool` is the page's StudyPool, `currentMixes()` the editors' mixes ({W: "40/30/20"}),
  // `vocabulary` the module's (the studies' parameters).
  constructor(pool, currentMixes, vocabulary) {
    this.pool = pool;
    this.currentMixes = currentMixes;
    this.vocabulary = vocabulary;
    this.cancel = null;
    this.last = null;    // the last result: {study, reply, svg}
    this.values = {};    // what was typed, by study and key, kept when another study is chosen
    this.buildChooser();
    this.choose('batch');
    $('study-start').addEventListener('click', () => this.start());
    $('study-cancel').addEventListener('click', () => {
      if (this.cancel) this.cancel();
    });
    $('study-link').addEventListener('click', () => this.shareLink().catch((error) => this.showError(error)));
    $('study-save-json').addEventListener('click', () => this.saveJson());
    $('study-save-csv').addEventListener('click', () => this.saveCsv());
    $('study-save-svg').addEventListener('click', () => this.saveSvg());
    $('study-save-png').addEventListener('click', () => this.savePng().catch((error) => this.showError(error)));
    this.showDownloads();
  }

  buildChooser() {
    const box = $('study-kinds');
    for (const [name, { title, about }] of Object.entries(STUDIES)) {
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

  // Shows the fields of `study`, each with what was typed in it before.
  choose(study) {
    this.keepValues();
    this.study = study;
    $(`study-kind-${study}`).checked = true;
    $('study-about').textContent = STUDIES[study].about;
    const fields = $('study-fields');
    fields.replaceChildren();
    for (const parameter of this.vocabulary.requests[study]) fields.appendChild(this.field(study, parameter));
  }

  field(study, { key, meaning, default: byDefault }) {
    const label = document.createElement('label');
    label.className = 'study-field';
    const input = document.createElement('input');
    input.type = 'text';
    input.id = `study-${key.replace(/_/g, '-')}`;
    input.dataset.key = key;
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.value = (this.values[study] || {})[key] ?? '';
    input.title = meaning + (byDefault ? ` (left empty: ${byDefault})` : '');
    input.placeholder = MIX_KEYS.includes(key) ? "the editors' mixes" : (byDefault || '').split(/[,;(]/)[0].trim();
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        this.start();
      }
    });
    const name = document.createElement('span');
    name.textContent = words(key);
    label.append(name, input);
    return label;
  }

  keepValues() {
    if (!this.study) return;
    const typed = {};
    for (const input of $('study-fields').querySelectorAll('input')) typed[input.dataset.key] = input.value;
    this.values[this.study] = typed;
  }

  // The fields as the module takes them: text, a list where a field has several words, and
  // an empty field not given at all (but a mix field, which then takes the editors' mixes).
  options() {
    const options = {};
    for (const input of $('study-fields').querySelectorAll('input')) {
      const key = input.dataset.key;
      const parts = input.value.trim().split(/[\s,]+/).filter(Boolean);
      if (parts.length) {
        options[camel(key)] = parts.length === 1 ? parts[0] : parts;
      } else if (MIX_KEYS.includes(key)) {
        options[camel(key)] = this.currentMixes();
      }
    }
    // A sweep's mixes are those of the approaches not varied: the editors' but the varied one's.
    if (this.study === 'sweep' && typeof options.approach === 'string' && !$('study-mixes').value.trim()) {
      delete options.mixes[options.approach.toUpperCase()];
    }
    return options;
  }

  // Sets the panel as a link asks ({key: value or [values]}) and starts the study. Returns
  // the one line on what is wrong with the link, or '' when the study started.
  applyLink(study, values) {
    if (!STUDIES[study]) return `study: must be ${Object.keys(STUDIES).join(', ')}, got ${study || 'nothing'}`;
    this.choose(study);
    const known = new Set();
    for (const input of $('study-fields').querySelectorAll('input')) {
      const key = camel(input.dataset.key);
      known.add(key);
      if (values[key] !== undefined) input.value = [].concat(values[key]).join(' ');
    }
    // A name the study does not take goes to the module as it is, which names it.
    const unknown = Object.keys(values).filter((key) => !known.has(key));
    return this.start(Object.fromEntries(unknown.map((key) => [key, values[key]])));
  }

  // Starts the study of the fields (and of `extra` options, a link's); returns the one line on
  // what is wrong with them, or '' when the study started.
  start(extra = {}) {
    if (this.cancel) return '';  // one study at a time: this one is still going
    $('study-error').textContent = '';
    const study = this.study;
    let running;
    const began = performance.now();
    try {
      running = this.pool.start({
        study,
        options: { ...this.options(), ...extra },
        syntax: 'text',
        onProgress: (done, total, workers) => this.progress(done, total, workers),
        keep: true,
      });
    } catch (error) {
      this.showError(error);
      return error.message;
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
          if (!$('study-progress').hasAttribute('value')) $('study-progress').value = $('study-progress').max;
          this.show(study, reply);
          // Said last, so that whoever waits for "done" finds every result in place.
          $('study-status').textContent = `done: ${this.runsText(reply)} in ${seconds} s on ${this.workersText}`;
        } catch (error) {
          $('study-status').textContent = 'failed';
          this.showError(error);
        }
        this.setRunning(null);
      },
      (error) => {
        this.setRunning(null);
        if (error.message === 'cancelled') {
          $('study-status').textContent = 'cancelled';
        } else {
          $('study-status').textContent = 'failed';
          this.showError(error);
        }
      },
    );
    return '';
  }

  showError(error) {
    $('study-error').textContent = error.message;
  }

  runsText({ study, result }) {
    if (study === 'sweep') return `${result.runs_per_share} runs at each of ${result.shares.length} shares`;
    if (study === 'compare') return `${result.runs} runs of each scenario`;
    return `${result.runs} runs`;
  }

  setRunning(cancel) {
    this.cancel = cancel;
    $('study-start').disabled = Boolean(cancel);
    $('study-cancel').disabled = !cancel;
    $('study-panel').dataset.busy = cancel ? 'true' : 'false';
  }

  progress(done, total, workers) {
    const cores = this.pool.cores;
    this.workersText = `${workers} worker${workers === 1 ? '' : 's'}`;
    $('study-workers').textContent = cores === null ? this.workersText :
        `${this.workersText}: the browser says ${cores.said} core${cores.said === 1 ? '' : 's'}, ` +
        `${cores.usable} run at once`;
    const bar = $('study-progress');
    if (total) {
      bar.max = total;
      bar.value = done;
      $('study-status').textContent = `${done} of ${total} runs`;
    } else {
      bar.removeAttribute('value');  // a plan: how many runs it needs is not known yet
      $('study-status').textContent = `${done} runs so far`;
    }
  }

  // The command line's table, the plot, and what can be saved of them.
  show(study, reply) {
    $('study-text').textContent = reply.text;
    const svg = study === 'batch' ? batchPlot(reply.histograms, reply.result) : PLOTS[study](reply.plot);
    svg.classList.add('study-plot');
    $('study-plot').replaceChildren(svg);
    this.last = { study, reply, svg };
    this.showDownloads();
  }

  showDownloads() {
    const last = this.last;
    $('study-save-json').disabled = !last;
    $('study-save-csv').disabled = !(last && last.reply.has_csv);
    $('study-save-svg').disabled = !last;
    $('study-save-png').disabled = !last;
  }

  fileName(extension) {
    const { study, reply } = this.last;
    return `vok-sim-${study}-seed-${reply.result.first_seed}.${extension}`;
  }

  // As `vok-sim <study> --json` prints it: the object on one line, and a newline.
  saveJson() {
    if (this.last) save(this.fileName('json'), this.last.reply.result_json, 'application/json');
  }

  saveCsv() {
    if (this.last && !this.cancel) save(this.fileName('csv'), this.pool.csv(), 'text/csv');
  }

  saveSvg() {
    if (this.last) save(this.fileName('svg'), svgText(this.last.svg), 'image/svg+xml');
  }

  async savePng() {
    if (this.last) save(this.fileName('png'), await pngOf(this.last.svg), 'image/png');
  }

  // The page's address with the study and its fields: opened, it plays the same study again.
  async shareLink() {
    const pairs = [['study', this.study]];
    const options = this.options();
    for (const [key, value] of Object.entries(options)) {
      if (value !== null && typeof value === 'object' && !Array.isArray(value)) {
        for (const [letter, mix] of Object.entries(value)) pairs.push([key, `${letter}=${mix}`]);
      } else {
        for (const item of [].concat(value)) pairs.push([key, item]);
      }
    }
    const link = linkOf(location.href.split(/[?#]/)[0], pairs);
    $('study-link-text').textContent = link;
    $('study-copy-status').textContent = await copyText(link, $('study-link-text'));
  }
}
