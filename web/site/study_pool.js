// Plays a study (a batch of runs) in Web Workers and folds it into the page's module.
//
// The module reads the study's options (batch_begin) and says which runs to play; each
// worker (batch_worker.js) has its own module and plays blocks of consecutive seeds, sending
// back one row of figures per run. The figures of a batch must be folded in seed order (that
// is what makes the result the same as `vok-sim batch`), but blocks come back in any order,
// so a block that arrives early waits until every block before it is folded. Only a few
// blocks are handed out ahead of the next one to fold, which bounds the memory those waiting
// blocks take. Folding a block is quick, so the page stays responsive.
//
// The panel and the script API (vokSim.batch) share this code; the module holds one batch at
// a time, so one study runs at a time.

const BLOCK_RUNS = 2048;        // most runs a worker plays in one go
const BLOCKS_IN_HAND = 2;         // blocks a worker holds: the one it plays and the next
const BLOCKS_AHEAD_PER_WORKER = 4;

export class BatchPool {
  // `calls` is the page's ModuleCalls (its module folds the batch).
  constructor(calls, workerUrl = 'batch_worker.js') {
    this.calls = calls;
    this.workerUrl = workerUrl;
    this.workers = [];   // kept between studies: starting a module in a worker takes a moment
    this.job = null;     // the study that runs now
  }

  // Plays the study `options` ask for (as the script gave them, or as text where `syntax` is
  // 'text'). Throws RequestError for options the module refuses. Returns {promise, cancel,
  // histograms}: the promise resolves to the summary, `vok-sim batch --json`'s object, and
  // rejects with an Error ("cancelled" after cancel()). onProgress(foldedRuns, runs). With
  // keepHistograms, histograms() then gives the module's histograms of the study.
  start({ options, syntax, onProgress = () => {}, keepHistograms = false }) {
    if (this.job) throw new Error('a study is already running; wait for it or cancel it');
    const plan = this.calls.request('batch_begin', { options, syntax, histograms: keepHistograms });
    const runs = plan.runs;
    // A worker for each of the study's threads (by default the machine's cores), but never
    // more workers than cores: each holds a module of its own, and more would only wait.
    const workerCount = Math.max(1, Math.min(plan.threads, Math.floor(navigator.hardwareConcurrency) || 1));
    // Small studies get smaller blocks, so that every worker has some and progress moves.
    const blockRuns = Math.min(BLOCK_RUNS, Math.max(1, Math.ceil(runs / (workerCount * 4))));
    const blockCount = Math.ceil(runs / blockRuns);

    let settle;
    const promise = new Promise((resolve, reject) => { settle = { resolve, reject }; });
    const job = {
      plan, blockRuns, blockCount, onProgress, settle, histograms: null,
      workers: [], nextToSend: 0, nextToFold: 0, folded: 0,
      waiting: new Map(),   // block number -> rows, arrived before their turn
      idle: [],             // a worker once for every further block it can take now
    };
    this.job = job;
    this.ensureWorkers(Math.min(workerCount, blockCount));
    job.workers = this.workers.slice(0, Math.min(workerCount, blockCount));
    for (const worker of job.workers) this.attach(job, worker);
    // Two blocks in hand per worker: it starts its next block at once, without waiting for the
    // page to fold the last one and answer.
    for (let slot = 0; slot < BLOCKS_IN_HAND; slot += 1) job.idle.push(...job.workers);
    this.dispatch(job);
    onProgress(0, runs);
    return {
      promise,
      cancel: () => this.fail(job, new Error('cancelled')),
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
        this.fail(job, error);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();  // reported through the study's promise instead
      const where = event.filename ? ` (${event.filename}:${event.lineno})` : '';
      this.fail(job, new Error(`a study worker failed: ${event.message || 'no message'}${where}`));
    };
  }

  receive(job, worker, message) {
    if (message.type === 'error') throw new Error(`a study worker failed: ${message.message}`);
    const { rows, runs, figures } = message;
    if (!(rows instanceof Float64Array) || rows.length !== runs * figures) {
      throw new Error(`a study worker sent ${rows && rows.length} numbers for ${runs} runs of ${figures} figures`);
    }
    job.waiting.set(message.block, { rows, runs });
    job.idle.push(worker);
    this.dispatch(job);  // first, so that the worker never waits for the fold
    this.foldInOrder(job);
    if (job.folded === job.plan.runs) {
      this.finish(job);
    } else {
      this.dispatch(job);  // the fold may have made room within the limit
    }
  }

  // Hands out blocks to workers that can take one, never too far ahead of the next to fold.
  dispatch(job) {
    const limit = job.workers.length * BLOCKS_AHEAD_PER_WORKER;
    while (job.idle.length && job.nextToSend < job.blockCount && job.nextToSend - job.nextToFold < limit) {
      const block = job.nextToSend++;
      const first = block * job.blockRuns;
      job.idle.pop().postMessage({
        block,
        options: {
          runs: Math.min(job.blockRuns, job.plan.runs - first),
          seed: job.plan.first_seed + first,
          mixes: job.plan.mixes,
        },
      });
    }
  }

  foldInOrder(job) {
    while (job.waiting.has(job.nextToFold)) {
      const { rows, runs } = job.waiting.get(job.nextToFold);
      job.waiting.delete(job.nextToFold);
      this.fold(rows, runs);
      job.nextToFold += 1;
      job.folded += runs;
    }
    job.onProgress(job.folded, job.plan.runs);
  }

  // The one binary crossing: the rows copied into the module's memory, folded, freed.
  fold(rows, runs) {
    const module = this.calls.module;
    const address = module._malloc(rows.byteLength);
    if (!address) throw new Error('the page has no memory left to fold the study');
    try {
      module.HEAPF64.set(rows, address / Float64Array.BYTES_PER_ELEMENT);  // read after _malloc: growth replaces it
      this.calls.request('fold', { address, runs });
    } finally {
      module._free(address);
    }
  }

  finish(job) {
    this.job = null;
    try {
      const { summary, histograms } = this.calls.request('batch_end');
      job.histograms = histograms;
      job.settle.resolve(summary);
    } catch (error) {
      job.settle.reject(error);
    }
  }

  // Ends a study with an error; its workers are stopped (they may be in the middle of a
  // block) and new ones are started by the next study.
  fail(job, error) {
    if (this.job !== job) return;
    this.job = null;
    for (const worker of this.workers) worker.terminate();
    this.workers = [];
    job.settle.reject(error);
  }
}
