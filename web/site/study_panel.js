// The study panel: many runs of the current mixes, from a first seed on, and what they give.
//
// The runs are played by the shared BatchPool (Web Workers); this file hands the panel's
// fields to the module as the text they are, shows progress and draws the results: a table
// of mean, standard deviation, extremes and 95% confidence interval per figure, and a small
// chart per counted figure.

import { formatNumber } from './results.js';
import { showHistograms } from './histograms.js';

const $ = (id) => document.getElementById(id);

export class BatchPanel {
  // `pool` is the page's BatchPool, `currentMixes()` the editors' mixes ({W: "40/30/20"}),
  // `vocabulary` the module's (what an empty first seed means).
  constructor(pool, currentMixes, vocabulary) {
    this.pool = pool;
    this.currentMixes = currentMixes;
    this.cancel = null;
    // An empty first seed is none: the module's default, its first clause as the placeholder.
    const seed = vocabulary.requests.batch.find((parameter) => parameter.key === 'seed');
    if (seed && seed.default) {
      $('batch-seed').placeholder = seed.default.split(',')[0];
      $('batch-seed').title = `Left empty: ${seed.default}`;
    }
    $('batch-start').addEventListener('click', () => this.start());
    $('batch-cancel').addEventListener('click', () => {
      if (this.cancel) this.cancel();
    });
    for (const id of ['batch-runs', 'batch-seed']) {
      $(id).addEventListener('keydown', (event) => {
        if (event.key === 'Enter') this.start();
      });
    }
  }

  // The fields as a form gives them: text, and an empty one not given at all.
  options() {
    const options = { mixes: this.currentMixes() };
    for (const [key, id] of [['runs', 'batch-runs'], ['seed', 'batch-seed']]) {
      const text = $(id).value;
      if (text !== '') options[key] = text;
    }
    return options;
  }

  start() {
    if (this.cancel) return;  // one study at a time: this one is still going
    $('batch-error').textContent = '';
    let study;
    const began = performance.now();
    try {
      study = this.pool.start({
        options: this.options(),
        syntax: 'text',
        onProgress: (done, total) => this.progress(done, total),
        keepHistograms: true,
      });
    } catch (error) {
      $('batch-error').textContent = error.message;
      return;
    }
    $('batch-summary').replaceChildren();
    $('batch-histograms').replaceChildren();
    this.setRunning(study.cancel);
    study.promise.then(
      async (summary) => {
        const seconds = ((performance.now() - began) / 1000).toFixed(1);
        try {
          this.showSummary(summary);
          await showHistograms($('batch-histograms'), study.histograms());
          // Said last, so that whoever waits for "done" finds every result in place.
          $('batch-status').textContent = `done: ${summary.runs} runs in ${seconds} s`;
        } catch (error) {
          $('batch-status').textContent = 'failed';
          $('batch-error').textContent = error.message;
        }
        this.setRunning(null);
      },
      (error) => {
        this.setRunning(null);
        if (error.message === 'cancelled') {
          $('batch-status').textContent = 'cancelled';
        } else {
          $('batch-status').textContent = 'failed';
          $('batch-error').textContent = error.message;
        }
      },
    );
  }

  setRunning(cancel) {
    this.cancel = cancel;
    $('batch-start').disabled = Boolean(cancel);
    $('batch-cancel').disabled = !cancel;
    document.getElementById('batch-panel').dataset.busy = cancel ? 'true' : 'false';
  }

  progress(done, total) {
    const bar = $('batch-progress');
    bar.max = total;
    bar.value = done;
    $('batch-status').textContent = `${done} of ${total} runs`;
  }

  // A line that says which study this was, then one row per figure.
  showSummary(summary) {
    const about = document.createElement('p');
    const mixes = Object.entries(summary.mixes || {})
        .map(([letter, m]) => `${letter}=${m.straight}/${m.right}/${m.exit}`).join(' ');
    about.textContent = `${summary.runs} runs, seeds ${summary.first_seed} to ${summary.last_seed}` +
        (mixes ? `, mixes ${mixes}` : '');

    const table = document.createElement('table');
    table.className = 'summary';
    const head = table.createTHead().insertRow();
    for (const title of ['Figure', 'Mean', 'SD', 'Min', 'Max', 'CI95']) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = title;
      head.appendChild(cell);
    }
    const body = table.createTBody();
    for (const [name, figure] of Object.entries(summary.figures || {})) {
      const row = body.insertRow();
      const ci = Array.isArray(figure.ci95) ? figure.ci95 : [null, null];
      const texts = [name, figure.mean, figure.sd, figure.min, figure.max].map(formatNumber);
      texts.push(ci[0] === null && ci[1] === null ? '-' : `${formatNumber(ci[0])} to ${formatNumber(ci[1])}`);
      for (const text of texts) row.insertCell().textContent = text;
    }
    $('batch-summary').replaceChildren(about, table);
  }
}
