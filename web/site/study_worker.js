// A study worker: its own copy of the simulator module, which answers the page's requests.
//
// Every message from the page is a request of vok_call ({call, ...}, web/README.md), given to
// the module as it is; every message back is the module's reply, or its error as it is
// ({error: {parameter, message}}). The one exception is a block's rows: the reply of "rows"
// names them in the module's memory, and the worker answers the same reply with the rows
// copied out, `rows` in place of `address` and `numbers`: one Float64Array, transferred, not
// cloned. The page starts a worker with a request whose reply says the module has loaded.
'use strict';

importScripts('vok_sim_web.js');

// What went wrong in the worker itself, in the module's shape.
function errorReply(error) {
  return { error: { parameter: '', message: String((error && error.message) || error) } };
}

// Requests that arrive while the module still loads wait for it in this promise's chain.
const ready = VokSimModule({
  print() {},  // nothing of a worker belongs on the console
  printErr(text) {
    console.warn('study worker:', text);
  },
});

// A request of vok_call and its reply; no run sleeps in a worker, so ccall is safe here.
function call(module, request) {
  const reply = module.ccall('vok_call', 'number', ['string'], [JSON.stringify(request)]);
  try {
    return JSON.parse(module.UTF8ToString(reply));
  } finally {
    module._free(reply);
  }
}

// The reply as the page takes it: rows in the module's memory copied out, and freed there.
function answer(module, reply) {
  if (reply.error || reply.address === undefined) return [reply, []];
  const { address, numbers, ...rest } = reply;
  try {
    const start = address / Float64Array.BYTES_PER_ELEMENT;
    const rows = module.HEAPF64.slice(start, start + numbers);
    return [{ ...rest, rows }, [rows.buffer]];
  } finally {
    module._free(address);
  }
}

self.onmessage = (event) => {
  ready.then((module) => {
    const [reply, transfer] = answer(module, call(module, event.data));
    self.postMessage(reply, transfer);
  }).catch((error) => self.postMessage(errorReply(error)));
};
