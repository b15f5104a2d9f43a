// Calls into the simulator module from the page.
//
// Why not Module.ccall for everything: START is an asynchronous call (the run sleeps between
// frames with Asyncify). While such a run sleeps, ccall of ANY other function (STOP, a mix
// step, a state query) sees the sleeping run's Asyncify data, mistakes the new call for an
// asynchronous one and returns a Promise instead of the result; it also takes over the
// handlers of the run's own promise, so that promise never settles. Calling the exported
// function itself (Module._vok_stop and so on) does not go through that check, so this file
// does that and converts strings itself: UTF-8 in _malloc'ed memory for arguments, and the
// NUL-terminated text at the returned pointer for results. Only when the module lacks what
// that needs does it fall back to ccall.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export class ModuleCalls {
  constructor(module) {
    this.module = module;
    this.direct = typeof module._malloc === 'function' && typeof module._free === 'function' &&
        module.HEAPU8 instanceof Uint8Array;
  }

  // Calls `name` with numbers and strings; returns its number (or undefined for void).
  number(name, ...args) {
    return this.call(name, 'number', args);
  }

  // Calls `name` and reads its result as a string.
  string(name, ...args) {
    return this.call(name, 'string', args);
  }

  call(name, returnType, args) {
    const m = this.module;
    const fn = m['_' + name];
    if (!this.direct || typeof fn !== 'function') {
      const types = args.map((a) => (typeof a === 'string' ? 'string' : 'number'));
      return m.ccall(name, returnType, types, args);
    }
    const allocated = [];
    try {
      const cArgs = args.map((a) => {
        if (typeof a !== 'string') return a;
        // A C string ends at its first NUL: never let the module read a shortened text.
        if (a.includes('\0')) throw new Error(`${name}: a text with a NUL character cannot be passed`);
        const bytes = encoder.encode(a);
        const ptr = m._malloc(bytes.length + 1);
        if (!ptr) throw new Error(name + ': out of memory for an argument');
        allocated.push(ptr);
        const heap = m.HEAPU8;  // read after _malloc: a memory growth replaces the view
        heap.set(bytes, ptr);
        heap[ptr + bytes.length] = 0;
        return ptr;
      });
      const result = fn(...cArgs);
      return returnType === 'string' ? this.text(result) : result;
    } finally {
      for (const ptr of allocated) m._free(ptr);
    }
  }

  // The NUL-terminated UTF-8 text at `ptr` ("" for a null pointer).
  text(ptr) {
    if (!ptr) return '';
    const heap = this.module.HEAPU8;
    let end = heap.indexOf(0, ptr);
    if (end < 0) end = heap.length;
    return decoder.decode(heap.subarray(ptr, end));
  }
}
