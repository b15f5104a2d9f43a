// The study panel: many runs of the current mixes, from a first seed on, and what they give.
//
// The runs are played by the shared BatchPool (Web Workers); this file only reads the
// panel's inputs, shows progress and draws the results: a table of mean, standard deviation,
// extremes and 95% confidence interval per figure, and a small chart per counted figure.

import { checkStudy } from './batch_pool.js';
import { formatNumber } from './results.js';
import { histogramFigure } from './histograms.js';

const $ = (id) => document.getElementById(id);
const CHARTS_PER_TASK = 4;

// Lets the browser paint and handle input before the next piece of work.
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

export class BatchPanel {
  // `pool` is the page's BatchPool, `currentMixes()` the mixes string of the editors.
  constructor(pool, currentMixes) {
    this.pool = pool;
    this.currentMixes = currentMixes;
    this.cancel = null;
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

  start() {
    if (this.cancel) return;  // one study at a time: this one is still going
    $('batch-error').textContent = '';
    let study;
    const began = performance.now();
    try {
      const { runs, firstSeed } = checkStudy($('batch-runs').value.trim(), $('batch-seed').value.trim());
      study = this.pool.start({
        runs, firstSeed, mixes: this.currentMixes(),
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
          await this.showHistograms(study.histograms());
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

  // The charts come a few at a time, each group in a task of its own: with a million runs
  // a mean has that many values, and drawing them all at once would freeze the page.
  async showHistograms(text) {
    await nextTask();
    const entries = JSON.parse(text);
    const box = $('batch-histograms');
    for (let i = 0; i < entries.length; i += CHARTS_PER_TASK) {
      await nextTask();
      box.append(...entries.slice(i, i + CHARTS_PER_TASK).map(histogramFigure));
    }
  }
}
