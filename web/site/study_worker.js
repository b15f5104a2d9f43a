// A study worker: its own copy of the simulator module, which answers the page's requests.
//
// Every message from the page is a request of vok_call ({call, ...}, web/README.md), given to
// the module as it is; every message back is the module's reply, or its error as it is
// ({error: {parameter, message}}). The one exception is a block's numbers: the reply of "rows"
// (or of "totals") names them in the module's memory, and the worker answers the same reply
// with them copied out, `rows` in place of `address` and `numbers`: one Float64Array,
// transferred, not cloned. The page starts a worker with a request whose reply says the module has loaded.
// Before any request, the page sends the module it compiled once for all its workers (a
// WebAssembly.Module, the other exception): a worker then instantiates it at once instead of
// fetching and compiling the module again, and every engine compiles its functions once.
'use strict';

importScripts('vok_sim_web.js');

// What went wrong in the worker itself, in the module's shape.
/**
 * @param {unknown} error
 * @returns {ErrorReply}
 */
function errorReply(error) {
  const message = typeof error === 'object' && error !== null && 'message' in error ? error.message : undefined;
  return { error: { parameter: '', message: String(message || error) } };
}

// The module once the page's compiled one is instantiated; requests wait in this chain.
/** @type {Promise<VokModule> | null} */
let ready = null;

/**
 * @param {WebAssembly.Module} compiled
 * @returns {Promise<VokModule>}
 */
function load(compiled) {
  // An instance that cannot be made (a browser out of memory for one more) rejects this, and
  // with it every request: the module's own promise would wait for ever.
  /** @type {(error: unknown) => void} */
  let notMade = () => {};
  /** @type {Promise<never>} */
  const failed = new Promise((_, reject) => { notMade = reject; });
  const loaded = VokSimModule({
    print() {},  // nothing of a worker belongs on the console
    printErr(text) {
      console.warn('study worker:', text);
    },
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled), notMade);
      return {};  // the exports come through receive
    },
  });
  return Promise.race([loaded, failed]);
}

// A request of vok_call and its reply; no run sleeps in a worker, so ccall is safe here.
/**
 * @param {VokModule} module
 * @param {WorkerRequest} request
 * @returns {unknown}
 */
function call(module, request) {
  const reply = Number(module.ccall('vok_call', 'number', ['string'], [JSON.stringify(request)]));
  try {
    return JSON.parse(module.UTF8ToString(reply));
  } finally {
    module._free(reply);
  }
}

// Whether a reply names numbers in the module's memory (a block's rows or totals, not an error
// or another reply).
/**
 * @param {unknown} reply
 * @returns {reply is RowsReply | TotalsReply}
 */
function isRows(reply) {
  return typeof reply === 'object' && reply !== null && !('error' in reply && reply.error) &&
         'address' in reply && reply.address !== undefined;
}

// The reply as the page takes it: numbers in the module's memory copied out, and freed there.
/**
 * @param {VokModule} module
 * @param {unknown} reply
 * @returns {[reply: unknown, transfer: Transferable[]]}
 */
function answer(module, reply) {
  if (!isRows(reply)) return [reply, []];
  const { address, numbers, ...rest } = reply;
  try {
    const start = address / Float64Array.BYTES_PER_ELEMENT;
    const rows = module.HEAPF64.slice(start, start + numbers);
    /** @type {WorkerRows} */
    const posted = { ...rest, rows };
    return [posted, [rows.buffer]];
  } finally {
    module._free(address);
  }
}

/** @param {MessageEvent<WebAssembly.Module | WorkerRequest>} event */
self.onmessage = (event) => {
  if (event.data instanceof WebAssembly.Module) {
    ready = load(event.data);
    // A module that cannot be made is each request's error; before the first request comes,
    // its rejection is nobody's, and the browser would log it as uncaught.
    ready.catch(() => {});
    return;
  }
  if (ready === null) {
    self.postMessage(errorReply(new Error('a study worker was asked before it was given the module')));
    return;
  }
  const request = event.data;
  ready.then((module) => {
    const [reply, transfer] = answer(module, call(module, request));
    self.postMessage(reply, transfer);
  }).catch((error) => self.postMessage(errorReply(error)));
};
