// A study worker: plays blocks of runs with its own copy of the simulator module.
//
// The page sends {block, runs, seed, scenarios}; for each scenario (a mix set) in turn the
// worker asks its module for the rows of those seeds ("rows" of vok_call) and answers
// {type: 'rows', block, runs, figures, rows}: scenarios * runs * figures numbers, every
// scenario's rows in seed order, scenario after scenario, copied out of the module's memory
// (which it then frees) into one buffer that is transferred, not cloned. A failure is
// reported as {type: 'error', message}; {type: 'ready'} says the module has loaded.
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
// Said once the module is up: the page starts its workers one after another (study_pool.js).
ready.then(() => self.postMessage({ type: 'ready' }), report);

// A request of vok_call and its reply; no run sleeps in a worker, so ccall is safe here.
function call(module, request) {
  const reply = module.ccall('vok_call', 'number', ['string'], [JSON.stringify(request)]);
  try {
    return JSON.parse(module.UTF8ToString(reply));
  } finally {
    module._free(reply);
  }
}

// The rows of `runs` seeds from `seed` with `mixes`, copied out of the module.
function rowsOf(module, runs, seed, mixes) {
  const reply = call(module, { call: 'rows', options: { runs, seed, mixes } });
  if (reply.error) throw new Error(reply.error.message);
  const { address, figures } = reply;
  try {
    const start = address / Float64Array.BYTES_PER_ELEMENT;
    return { figures, rows: module.HEAPF64.subarray(start, start + runs * figures).slice() };
  } finally {
    module._free(address);
  }
}

self.onmessage = (event) => {
  const { block, runs, seed, scenarios } = event.data;
  ready.then((module) => {
    let figures = 0;
    const parts = scenarios.map((mixes) => {
      const part = rowsOf(module, runs, seed, mixes);
      figures = part.figures;
      return part.rows;
    });
    let rows = parts[0];
    if (parts.length > 1) {
      rows = new Float64Array(parts.reduce((sum, part) => sum + part.length, 0));
      parts.forEach((part, i) => rows.set(part, i * part.length));
    }
    self.postMessage({ type: 'rows', block, runs, figures, rows }, [rows.buffer]);
  }).catch(report);
};
