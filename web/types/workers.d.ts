// What the page and its workers post each other, and the module as both call it: global, for
// the JSDoc of the page's scripts (with messages.d.ts) and of its workers', which know no DOM.

// What JSON carries.
type Json = null | boolean | number | string | Json[] | { [name: string]: Json };

// Every error of vok_call, whatever the call, and of a study worker's own (parameter "").
interface ErrorReply {
  error: { parameter: string; message: string };
}

// ---- the study workers (study_worker.js) ----

// The mix sets every block of study `study` is played with, as study_begin names them: a
// request of vok_call as it is, handed each worker once before its first block.
interface ScenariosRequest {
  call: 'scenarios';
  study: number;
  scenarios: { [letter: string]: number[] }[];
}

// That the worker's module holds them: how many.
interface ScenariosHeld {
  study: number;
  scenarios: number;
}

// A block of seeds for a worker, as study_block names it: a request of vok_call as it is.
interface RowsRequest {
  call: 'rows';
  study: number;
  block: number;
  seed: number;
  runs: number;
}

// The block's rows in the module's memory: `numbers` doubles at `address`.
interface RowsReply {
  block: number;
  runs: number;
  figures: number;
  address: number;
  numbers: number;
}

// A block of whole points (scenarios) for a worker, as study_block names it for a sweep or
// design of many: the worker plays every seed of the block at each and folds them itself.
interface TotalsRequest {
  call: 'totals';
  study: number;
  block: number;
  seed: number;
  runs: number;
  point: number;
  points: number;
}

// Those points' totals in the module's memory: `numbers` doubles at `address`.
interface TotalsReply {
  block: number;
  runs: number;
  points: number;
  address: number;
  numbers: number;
}

// The page to a worker, after the compiled module (a WebAssembly.Module): `vocabulary` to
// start it (its reply says the module has loaded), then for each study its scenarios and the
// blocks study_block names.
type WorkerRequest = { call: 'vocabulary' } | ScenariosRequest | RowsRequest | TotalsRequest;

// A block's rows or totals as a worker posts them: the numbers copied out of its module,
// transferred, as `rows` in place of `address` and `numbers`.
interface WorkerRows {
  block: number;
  runs: number;
  rows: Float64Array;
}

// ---- the cores probe (cores_probe.js, for usable_cores.js) ----

// Times since the epoch, in ms, so that every probe worker counts over the same moments.
interface ProbeRequest {
  from: number;
  until: number;
}

// The loops counted, and the time the worker was seen running (ms).
interface ProbeReply {
  loops: number;
  ran: number;
}

// ---- the module ----

// The window's exports the page calls directly (web/README.md beside vok_call).
type WindowExport = 'vok_init' | 'vok_start' | 'vok_stop' | 'vok_resume' | 'vok_set_speed' | 'vok_mix_step';

// The exports that answer a text the caller frees.
type TextExport = 'vok_call';

// The exports as module_calls.js calls them: texts already as addresses.
type ModuleExports = { [name in WindowExport as `_${name}`]: (...args: number[]) => number | undefined } & {
  [name in TextExport as `_${name}`]: (...args: number[]) => number;
};

// Emscripten's option that makes the module's instance itself, handing it to `receive`.
type WasmInstantiator = (imports: WebAssembly.Imports,
                         receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void) => {};

// What VokSimModule resolves to, as far as the page and its workers use it.
interface VokModule extends ModuleExports {
  ccall(name: string, returns: 'number' | 'string' | null, argumentTypes: string[], args: unknown[],
        options?: { async?: boolean }): unknown;
  _malloc(bytes: number): number;
  _free(pointer: number): void;
  HEAPU8: Uint8Array;
  HEAPF64: Float64Array;
  UTF8ToString(pointer: number): string;
}
