// A study worker: plays blocks of runs with its own copy of the simulator module.
//
// The page sends {block, options: {runs, seed, mixes}}; the worker asks its module for the
// rows of those runs ("rows" of vok_call) and answers {type: 'rows', block, runs, figures,
// rows}: runs * figures numbers, one row per run in seed order, copied out of the module's
// memory (which it then frees) into a buffer that is transferred, not cloned. A failure is
// reported as {type: 'error', message}.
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
ready.catch(report);

// A request of vok_call and its reply; no run sleeps in a worker, so ccall is safe here.
function call(module, request) {
  const reply = module.ccall('vok_call', 'number', ['string'], [JSON.stringify(request)]);
  try {
    return JSON.parse(module.UTF8ToString(reply));
  } finally {
    module._free(reply);
  }
}

self.onmessage = (event) => {
  const { block, options } = event.data;
  ready.then((module) => {
    const reply = call(module, { call: 'rows', options });
    if (reply.error) throw new Error(reply.error.message);
    const { address, runs, figures } = reply;
    try {
      const start = address / Float64Array.BYTES_PER_ELEMENT;
      const rows = module.HEAPF64.slice(start, start + runs * figures);
      self.postMessage({ type: 'rows', block, runs, figures, rows }, [rows.buffer]);
    } finally {
      module._free(address);
    }
  }).catch(report);
};
