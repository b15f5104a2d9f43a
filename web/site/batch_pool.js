// Plays a study (a batch of runs) in Web Workers and folds it into the page's module.
//
// Each worker (batch_worker.js) has its own module and plays blocks of consecutive seeds; it
// sends back one row of figures per run. The figures of a batch must be folded in seed order
// (that is what makes the result the same as `vok-sim batch`), but blocks come back in any
// order, so a block that arrives early waits until every block before it is folded. Only a
// few blocks are handed out ahead of the next one to fold, which bounds the memory those
// waiting blocks take. Folding a block is quick, so the page stays responsive.
//
// The panel and the script API (vokSim.batch) share this code; the module holds one batch at
// a time, so one study runs at a time.

export const MAX_RUNS = 1000000;
export const MAX_SEED = 4294967295;
const BLOCK_RUNS = 2048;        // most runs a worker plays in one go
const BLOCKS_IN_HAND = 2;         // blocks a worker holds: the one it plays and the next
const BLOCKS_AHEAD_PER_WORKER = 4;

// A whole number given as a number or as plain decimal digits, within [min, max]; else an
// Error naming the parameter.
export function wholeArgument(name, value, min, max) {
  const number = typeof value === 'number' ? value
      : typeof value === 'string' && /^[0-9]+$/.test(value.trim()) ? Number(value.trim()) : NaN;
  if (!Number.isInteger(number) || number < min || number > max) {
    const shown = typeof value === 'string' ? `"${value}"` : String(value);
    throw new Error(`${name}: ${shown} is not a whole number from ${min} to ${max}`);
  }
  return number;
}

// Checks a study's number of runs and first seed; the seeds must stay within 32 bits.
export function checkStudy(runsValue, seedValue) {
  const runs = wholeArgument('runs', runsValue, 1, MAX_RUNS);
  const firstSeed = wholeArgument('seed', seedValue, 0, MAX_SEED);
  if (firstSeed + runs - 1 > MAX_SEED) {
    throw new Error(`seed: the seeds of ${runs} runs from ${firstSeed} would pass ${MAX_SEED}; ` +
        `give a first seed of at most ${MAX_SEED - runs + 1}`);
  }
  return { runs, firstSeed };
}

export class BatchPool {
  // `calls` is the page's ModuleCalls (its module folds the batch).
  constructor(calls, workerUrl = 'batch_worker.js') {
    this.calls = calls;
    this.workerUrl = workerUrl;
    this.workers = [];   // kept between studies: starting a module in a worker takes a moment
    this.job = null;     // the study that runs now
  }

  get busy() {
    return this.job !== null;
  }

  // Plays `runs` runs from `firstSeed` with `mixes` (the module's mixes string).
  // Returns {promise, cancel, histograms}: the promise resolves to JSON.parse(vok_batch_json())
  // and rejects with an Error ("cancelled" after cancel()). onProgress(foldedRuns, runs).
  // With keepHistograms, histograms() then gives the text of vok_batch_histograms_json, read
  // at the same moment: the module's batch may be another one by the time a caller reads it.
  start({ runs, firstSeed, mixes, onProgress = () => {}, keepHistograms = false }) {
    if (this.job) throw new Error('a study is already running; wait for it or cancel it');
    ({ runs, firstSeed } = checkStudy(runs, firstSeed));
    const problem = this.calls.string('vok_batch_begin', firstSeed, mixes);
    if (problem) throw new Error(problem);
    const figureCount = this.calls.number('vok_figure_count');

    const workerCount = Math.max(1, Math.floor(navigator.hardwareConcurrency) || 1);
    // Small studies get smaller blocks, so that every worker has some and progress moves.
    const blockRuns = Math.min(BLOCK_RUNS, Math.max(1, Math.ceil(runs / (workerCount * 4))));
    const blockCount = Math.ceil(runs / blockRuns);

    let settle;
    const promise = new Promise((resolve, reject) => { settle = { resolve, reject }; });
    const job = {
      runs, firstSeed, mixes, figureCount, blockRuns, blockCount, onProgress, settle, keepHistograms,
      histograms: '',
      nextToSend: 0, nextToFold: 0, folded: 0,
      waiting: new Map(),   // block number -> rows, arrived before their turn
      idle: [],             // a worker once for every further block it can take now
    };
    this.job = job;
    this.ensureWorkers(Math.min(workerCount, blockCount));
    for (const worker of this.workers) this.attach(job, worker);
    // Two blocks in hand per worker: it starts its next block at once, without waiting for the
    // page to fold the last one and answer.
    for (let slot = 0; slot < BLOCKS_IN_HAND; slot += 1) job.idle.push(...this.workers);
    this.dispatch(job);
    onProgress(0, runs);
    return {
      promise,
      cancel: () => this.fail(job, new Error('cancelled'), true),
      histograms: () => job.histograms,
    };
  }

  ensureWorkers(count) {
    while (this.workers.length < count) this.workers.push(new Worker(this.workerUrl));
  }

  attach(job, worker) {
    worker.onmessage = (event) => {
      if (this.job !== job) return;
      try {
        this.receive(job, worker, event.data);
      } catch (error) {
        this.fail(job, error, true);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();  // reported through the study's promise instead
      const where = event.filename ? ` (${event.filename}:${event.lineno})` : '';
      this.fail(job, new Error(`a study worker failed: ${event.message || 'no message'}${where}`), true);
    };
  }

  receive(job, worker, message) {
    if (message.type === 'error') throw new Error(`a study worker failed: ${message.message}`);
    if (message.type !== 'rows') return;  // 'ready' needs nothing: blocks wait in the worker
    const rows = message.rows;
    if (!(rows instanceof Float64Array) || rows.length !== message.count * job.figureCount) {
      throw new Error(`a study worker sent ${rows && rows.length} numbers for ${message.count} runs ` +
          `of ${job.figureCount} figures`);
    }
    job.waiting.set(message.block, rows);
    job.idle.push(worker);
    this.dispatch(job);  // first, so that the worker never waits for the fold
    this.foldInOrder(job);
    if (job.folded === job.runs) {
      this.finish(job);
    } else {
      this.dispatch(job);  // the fold may have made room within the limit
    }
  }

  // Hands out blocks to workers that can take one, never too far ahead of the next to fold.
  dispatch(job) {
    const limit = Math.max(1, this.workers.length) * BLOCKS_AHEAD_PER_WORKER;
    while (job.idle.length && job.nextToSend < job.blockCount && job.nextToSend - job.nextToFold < limit) {
      const block = job.nextToSend++;
      const first = block * job.blockRuns;
      job.idle.pop().postMessage({
        block,
        firstSeed: job.firstSeed + first,
        count: Math.min(job.blockRuns, job.runs - first),
        mixes: job.mixes,
      });
    }
  }

  foldInOrder(job) {
    while (job.waiting.has(job.nextToFold)) {
      const rows = job.waiting.get(job.nextToFold);
      job.waiting.delete(job.nextToFold);
      const count = rows.length / job.figureCount;
      this.fold(rows, count, job.keepHistograms);
      job.nextToFold += 1;
      job.folded += count;
    }
    job.onProgress(job.folded, job.runs);
  }

  // Copies the rows into the module's memory for vok_batch_add, and frees them after.
  fold(rows, count, withHistograms) {
    const module = this.calls.module;
    const ptr = module._malloc(Math.max(8, rows.byteLength));
    if (!ptr) throw new Error('the page has no memory left to fold the study');
    try {
      // HEAPF64 read after _malloc: a memory growth replaces the views.
      const heap = module.HEAPF64 instanceof Float64Array ? module.HEAPF64 : new Float64Array(module.HEAPU8.buffer);
      heap.set(rows, ptr / 8);
      this.calls.number('vok_batch_add', ptr, count, withHistograms ? 1 : 0);
    } finally {
      module._free(ptr);
    }
  }

  finish(job) {
    this.job = null;
    try {
      const summary = JSON.parse(this.calls.string('vok_batch_json'));
      if (job.keepHistograms) job.histograms = this.calls.string('vok_batch_histograms_json');
      job.settle.resolve(summary);
    } catch (error) {
      job.settle.reject(error);
    }
  }

  // Ends a study with an error; its workers are stopped (they may be in the middle of a
  // block) and new ones are started by the next study.
  fail(job, error, stopWorkers) {
    if (this.job !== job) return;
    this.job = null;
    if (stopWorkers) {
      for (const worker of this.workers) worker.terminate();
      this.workers = [];
    }
    job.settle.reject(error);
  }
}
