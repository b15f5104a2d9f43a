// A study worker: plays blocks of runs with its own copy of the simulator module.
//
// The page sends {block, firstSeed, count, mixes}; the worker answers
// {type: 'rows', block, count, rows}, rows being count * vok_figure_count() figures, one
// row per run in seed order. The rows are copied out of the module's memory (the module
// reuses that memory at the next call) and the copy's buffer is transferred, not cloned.
// A failure is reported as {type: 'error', message}.
'use strict';

importScripts('vok_sim_web.js');

function report(error) {
  self.postMessage({ type: 'error', message: String((error && error.message) || error) });
}

// Blocks that arrive while the module still loads wait for it in this promise's chain.
const ready = VokSimModule({
  print() {},  // nothing of a worker belongs on the console
  printErr(text) {
    console.warn('study worker:', text);
  },
});

ready.then(
  (module) => self.postMessage({ type: 'ready', figureCount: module.ccall('vok_figure_count', 'number', [], []) }),
  report,
);

self.onmessage = (event) => {
  const { block, firstSeed, count, mixes } = event.data;
  ready.then((module) => {
    const figureCount = module.ccall('vok_figure_count', 'number', [], []);
    const ptr = module.ccall('vok_batch_rows', 'number', ['number', 'number', 'string'], [firstSeed, count, mixes]);
    if (!ptr) throw new Error(`no rows for the runs from seed ${firstSeed}`);
    const start = ptr / Float64Array.BYTES_PER_ELEMENT;
    const rows = module.HEAPF64.slice(start, start + count * figureCount);
    self.postMessage({ type: 'rows', block, count, rows }, [rows.buffer]);
  }).catch(report);
};
