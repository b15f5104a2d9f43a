// The simulator's WebAssembly, compiled once for the page and all its study workers: each
// instantiates the one WebAssembly.Module, so that no one fetches or compiles it again (which
// took most of a first study's time, and as much again of every page's load), and an engine
// that tiers a function up in one has it so in all.

/**
 * @param {string} url
 * @returns {Promise<WebAssembly.Module>}
 */
export function compileModule(url) {
  const fetched = fetch(url, { credentials: 'same-origin' });
  const fromBytes = () => fetched.then((response) => {
    if (!response.ok) throw new Error(`the simulator's module did not load: ${url} answered ${response.status}`);
    return response.arrayBuffer();
  }).then((bytes) => WebAssembly.compile(bytes));
  // A server that does not say application/wasm fails the streaming compile; the bytes still do.
  if (typeof WebAssembly.compileStreaming !== 'function') return fromBytes();
  return WebAssembly.compileStreaming(fetched.then((response) => response.clone())).catch(fromBytes);
}

// Emscripten's option that instantiates `compiled` rather than fetching the module itself, and
// the promise that rejects where that fails: Emscripten's own promise would then wait for ever.
/**
 * @param {Promise<WebAssembly.Module>} compiled
 * @returns {{instantiateWasm: WasmInstantiator, failed: Promise<never>}}
 */
export function instantiatingFrom(compiled) {
  /** @type {(error: unknown) => void} */
  let notMade = () => {};
  /** @type {Promise<never>} */
  const failed = new Promise((_, reject) => { notMade = reject; });
  return {
    failed,
    instantiateWasm(imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports)
        .then((instance) => receive(instance, module))).catch(notMade);
      return {};  // the exports come through receive
    },
  };
}
