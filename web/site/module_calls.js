// Calls into the simulator module from the page and its workers.
//
// Everything but the window's controls goes through one export, vok_call: a request object
// in, a reply object out, both JSON (web/README.md). An error reply becomes a thrown
// RequestError whose message is the module's one line and whose `parameter` names the option.
// The window's controls are the few direct exports of WINDOW_EXPORTS, and nothing else is
// called directly; START alone is started with ccall (page.js), since its run sleeps.
//
// Why not Module.ccall: START is an asynchronous call (the run sleeps between frames with
// Asyncify). While such a run sleeps, ccall of ANY other function sees the sleeping run's
// Asyncify data, mistakes the new call for an asynchronous one and returns a Promise instead
// of the result; it also takes over the handlers of the run's own promise, so that promise
// never settles. Calling the exported function itself (Module._vok_call and so on) does not
// go through that check, so this file does that and converts the texts itself.

import { requestText } from './request_text.js';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The window's exports the page calls directly, as web/README.md lists them beside vok_call.
/** @type {readonly WindowExport[]} */
export const WINDOW_EXPORTS = Object.freeze(['vok_init', 'vok_start', 'vok_stop', 'vok_resume', 'vok_set_speed',
                                             'vok_mix_step']);

// Whether a reply of the module (or of a worker) is its error.
/**
 * @param {unknown} reply
 * @returns {reply is ErrorReply}
 */
export function isErrorReply(reply) {
  return typeof reply === 'object' && reply !== null && 'error' in reply && Boolean(reply.error);
}

export class RequestError extends Error {
  /**
   * @param {string} message
   * @param {string} parameter
   */
  constructor(message, parameter) {
    super(message);
    this.name = 'RequestError';
    this.parameter = parameter;
  }
}

export class ModuleCalls {
  /** @param {VokModule} module */
  constructor(module) {
    this.module = module;
  }

  // vok_call: the reply to {call, ...fields}; throws RequestError for an error reply.
  /**
   * @template {CallName} C
   * @param {C} call
   * @param {CallFields<C>} given
   * @returns {VokCalls[C]['reply']}
   */
  request(call, ...given) {
    const [fields = {}] = given;
    /** @type {unknown} */
    const reply = JSON.parse(this.text('vok_call', requestText({ call, ...fields })));
    if (isErrorReply(reply)) {
      throw new RequestError(reply.error.message, reply.error.parameter);
    }
    return /** @type {VokCalls[C]['reply']} */ (reply);  // the module answers each call its reply
  }

  // An export of the window's with numbers and texts; returns its number (or undefined).
  /**
   * @param {WindowExport} name
   * @param {...(number | string)} args
   * @returns {number | undefined}
   */
  number(name, ...args) {
    if (!WINDOW_EXPORTS.includes(name)) throw new Error(`${name} is no export of the window's; ask vok_call`);
    return this.withTexts(args, (cArgs) => this.module[`_${name}`](...cArgs));
  }

  // An export that answers a text the caller frees: that text.
  /**
   * @param {TextExport} name
   * @param {...(number | string)} args
   * @returns {string}
   */
  text(name, ...args) {
    return this.withTexts(args, (cArgs) => {
      const pointer = this.module[`_${name}`](...cArgs);
      try {
        return this.textAt(pointer);
      } finally {
        this.module._free(pointer);
      }
    });
  }

  // Calls `call` with every text of `args` as UTF-8 in _malloc'ed memory, freed after.
  /**
   * @template T
   * @param {(number | string)[]} args
   * @param {(cArgs: number[]) => T} call
   * @returns {T}
   */
  withTexts(args, call) {
    const m = this.module;
    /** @type {number[]} */
    const allocated = [];
    try {
      return call(args.map((arg) => {
        if (typeof arg !== 'string') return arg;
        const bytes = encoder.encode(arg);
        const pointer = m._malloc(bytes.length + 1);
        if (!pointer) throw new Error('the page has no memory left for a call of the simulator');
        allocated.push(pointer);
        const heap = m.HEAPU8;  // read after _malloc: a memory growth replaces the view
        heap.set(bytes, pointer);
        heap[pointer + bytes.length] = 0;
        return pointer;
      }));
    } finally {
      for (const pointer of allocated) m._free(pointer);
    }
  }

  // The NUL-terminated UTF-8 text at `pointer`.
  /**
   * @param {number} pointer
   * @returns {string}
   */
  textAt(pointer) {
    const heap = this.module.HEAPU8;
    let end = heap.indexOf(0, pointer);
    if (end < 0) end = heap.length;
    return decoder.decode(heap.subarray(pointer, end));
  }
}
