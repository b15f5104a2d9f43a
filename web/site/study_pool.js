// Plays a study (a batch, sweep, comparison or replication plan) in Web Workers and folds it
// into the page's module.
//
// The module decides everything about the study: it reads its options (study_begin), names
// the block of seeds a worker plays next (study_block) and folds the blocks back in seed order
// (fold), which is what makes the result the same as `vok-sim`'s. A block that comes back early
// waits in the module for those before it, and the module hands out no more blocks ahead of the
// fold than its schedule allows (study/block_schedule.h, as the command line's threads play).
// This file only carries: each block the module names is a request of vok_call that a worker
// (study_worker.js) hands its own module as it is, and the worker's reply, the block's rows,
// goes back to the page's module. A sweep or design of many points is cut into whole points
// instead, whose runs the worker folds itself: only their totals come back, and the page's
// module takes them up as they are. A block names only its seeds: each worker is first handed
// the study's scenarios once (study_begin's `scenarios` request), which its module keeps. A worker holds `blocks_in_hand` blocks (study_begin's reply),
// so that it starts its next without waiting for the page. Folding a block is quick, so the
// page stays responsive.
//
// The panel and the script API (vokSim.batch, .sweep, .compare, .plan) share this code; the
// module holds one study at a time, so one study runs at a time.

import { usableCores } from './usable_cores.js';
import { RequestError, isErrorReply } from './module_calls.js';

/**
 * @typedef {import('./module_calls.js').ModuleCalls} ModuleCalls
 * @typedef {import('./usable_cores.js').UsableCores} UsableCores
 * @typedef {(runsFolded: number, totalRuns: number | null, workers: number) => void} Progress
 * @typedef {object} StudyStart  what start() is given
 * @property {string} [study]
 * @property {GivenOptions} options
 * @property {Syntax} [syntax]
 * @property {Progress} [onProgress]
 * @property {boolean} [keep]
 * @typedef {object} RunningStudy  what start() answers
 * @property {Promise<StudyEnd>} promise
 * @property {StudyBegun} plan
 * @property {() => void} cancel
 * @typedef {object} Job  the study that plays
 * @property {StudyBegun} plan
 * @property {Progress} onProgress
 * @property {{resolve: (end: StudyEnd) => void, reject: (error: unknown) => void}} settle
 * @property {Worker[]} workers  its share of the pool's
 * @property {Map<Worker, number>} inHand  the blocks each holds
 * @property {number} workerCount
 */

const MOST_MEASURES = 3;          // of the cores, by one page: each keeps the cores busy ~0.3 s

export class StudyPool {
  // `calls` is the page's ModuleCalls (its module folds the study), `compiled` the module the
  // page compiled for itself and its workers. The pool warms up at once, as the page loads: it
  // waits for the module, measures the cores and starts a worker for each, so that the first
  // study plays its runs at once; `warming` resolves when it has (the page's vokSim.ready waits
  // for it, so that no warm-up request is cut off by leaving).
  /**
   * @param {ModuleCalls} calls
   * @param {Promise<WebAssembly.Module>} compiled
   * @param {string} [workerUrl]
   */
  constructor(calls, compiled, workerUrl = 'study_worker.js') {
    this.calls = calls;
    this.workerUrl = workerUrl;
    /** @type {Worker[]} */
    this.workers = [];   // kept between studies: starting a module in a worker takes a moment
    /** @type {Job | null} */
    this.job = null;     // the study that runs now
    /** @type {UsableCores | null} */
    this.cores = null;   // {said, usable}: the cores the browser says, and the most seen to run at once, as the study that plays (or played last) took them
    /** @type {UsableCores | null} */
    this.seen = null;    // the same, as the measures so far saw them: one made after a study serves the next
    this.measures = 0;   // of the cores so far
    /** @type {Promise<void>} */
    this.measuring = Promise.resolve();  // the measure made after the last study, while nothing plays
    this.compiled = compiled;
    this.compiled.catch(() => {});  // its failure is the first study's, reported there
    // A warm-up that fails leaves the first study to start what is missing, and to report it.
    this.warming = this.warmUp().catch(() => {});
  }

  async warmUp() {
    await this.compiled;  // first: a compile beside the cores' measure would make it fewer
    await this.measureCores();
    this.cores = this.seen;
    if (this.job === null) await this.ensureWorkers(this.usable);
  }

  // Plays the study `study` with `options` (as the script gave them, or as text where `syntax`
  // is 'text'). Throws RequestError for options the module refuses. Returns {promise, cancel,
  // plan}: `plan` is study_begin's reply, the promise resolves to study_end's {study, result,
  // text, has_csv, plot, histograms, unmet} (result: `vok-sim <study> --json`'s object) and rejects
  // with an Error ("cancelled" after cancel()). onProgress(runsFolded, totalRuns or null,
  // workers). With keep, a batch also counts its histograms and keeps its CSV. The module
  // refuses a study while another plays, as a RequestError.
  /**
   * @param {StudyStart} study
   * @returns {RunningStudy}
   */
  start({ study = 'batch', options, syntax, onProgress = () => {}, keep = false }) {
    const plan = this.calls.request('study_begin', { study, options, syntax, keep });
    /** @type {Job['settle']} */
    const settle = { resolve: () => {}, reject: () => {} };
    /** @type {Promise<StudyEnd>} */
    const promise = new Promise((resolve, reject) => {
      settle.resolve = resolve;
      settle.reject = reject;
    });
    /** @type {Job} */
    const job = {
      plan, onProgress, settle, workers: [], inHand: new Map(), workerCount: 1,
    };
    this.job = job;
    this.play(job).catch((error) => this.fail(job, error));
    return { promise, plan, cancel: () => this.fail(job, new Error('cancelled')) };
  }

  /** @param {Job} job */
  async play(job) {
    // A worker for each of the study's threads (by default the machine's cores), but never
    // more than the cores the browser really gives: each holds a module of its own, and more
    // would only wait.
    await this.warming;
    await this.measuring;
    if (this.job !== job) return;
    this.cores = this.seen;
    job.workerCount = Math.max(1, Math.min(job.plan.threads, this.usable));
    job.onProgress(0, job.plan.total_runs, job.workerCount);
    await this.ensureWorkers(job.workerCount);
    if (this.job !== job) return;
    if (this.workers.length < job.workerCount) {  // the browser gave fewer: the study plays on those
      job.workerCount = this.workers.length;
      job.onProgress(0, job.plan.total_runs, job.workerCount);
    }
    job.workers = this.workers.slice(0, job.workerCount);
    job.inHand = new Map(job.workers.map((worker) => [worker, 0]));
    for (const worker of job.workers) {
      this.attach(job, worker);
      post(worker, job.plan.scenarios);  // before its blocks: a worker answers in order
    }
    this.dispatch(job);
  }

  // A measure of the cores is never more than there are, but other work at that moment makes it
  // fewer: the page's own module is still being compiled for a second or two after it loads, when
  // a link's study starts. So while it is fewer than the browser says, the pool measures again
  // once a study has ended, while nothing plays, a few times at most, and the next study plays
  // on the most seen; it does not wait for a measure of its own.
  async measureCores() {
    const known = this.seen;
    if (known !== null && (known.usable >= known.said || this.measures >= MOST_MEASURES)) return;
    this.measures += 1;
    const measured = await usableCores();
    if (known === null || measured.usable > known.usable) this.seen = measured;
  }

  measureWhileIdle() {
    // After the warm-up's: two measures at once would each find the other's probes in the way.
    this.measuring = this.warming.then(() => this.measureCores()).catch(() => {});  // a failed one leaves the last
  }

  // The most workers seen to run at once; one before any measure.
  /** @returns {number} */
  get usable() {
    return this.cores === null ? 1 : this.cores.usable;
  }

  // Starts workers until there are `count`, all at once: each is handed the compiled module
  // and has loaded once it answers a request (the vocabulary) without an error. A browser may
  // give fewer instances than cores (each reserves much memory): the workers that did start
  // play, and only where none did is it the study's error.
  /** @param {number} count */
  async ensureWorkers(count) {
    const compiled = await this.compiled;
    const starting = [];
    while (this.workers.length + starting.length < count) starting.push(this.startWorker(compiled));
    const started = await Promise.allSettled(starting);
    for (const outcome of started) if (outcome.status === 'fulfilled') this.workers.push(outcome.value);
    const failed = started.find((outcome) => outcome.status === 'rejected');
    if (failed && this.workers.length === 0) throw failed.reason;
  }

  // Ends the workers while no study plays: a page the browser keeps after it is left (to go
  // back to it at once) would otherwise hold a module's memory per core. The next study starts
  // what it needs again.
  rest() {
    if (this.job !== null) return;
    for (const worker of this.workers) worker.terminate();
    this.workers = [];
  }

  /**
   * @param {WebAssembly.Module} compiled
   * @returns {Promise<Worker>}
   */
  startWorker(compiled) {
    const worker = new Worker(this.workerUrl);
    return new Promise((resolve, reject) => {
      /** @param {Error} error */
      const failed = (error) => {
        worker.terminate();
        reject(error);
      };
      /** @param {MessageEvent<WorkerReply>} event */
      worker.onmessage = (event) => {
        const reply = event.data;
        if (isErrorReply(reply)) {
          failed(new RequestError(`a study worker failed: ${reply.error.message}`, reply.error.parameter));
        } else {
          resolve(worker);
        }
      };
      worker.onerror = (event) => {
        event.preventDefault();
        failed(new Error(`a study worker failed to start: ${event.message || 'no message'}`));
      };
      worker.postMessage(compiled);
      post(worker, { call: 'vocabulary' });
    });
  }

  /**
   * @param {Job} job
   * @param {Worker} worker
   */
  attach(job, worker) {
    /** @param {MessageEvent<WorkerReply>} event */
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

  // A worker's reply: a block's rows, that it holds the study's scenarios, or the error its
  // module answered, which ends the study.
  /**
   * @param {Job} job
   * @param {Worker} worker
   * @param {WorkerReply} reply
   */
  receive(job, worker, reply) {
    if (isErrorReply(reply)) throw new RequestError(reply.error.message, reply.error.parameter);
    if ('scenarios' in reply) return;
    job.inHand.set(worker, held(job, worker) - 1);
    const { folded_runs: runsFolded } = this.fold(reply);
    job.onProgress(runsFolded, job.plan.total_runs, job.workerCount);
    this.dispatch(job);
  }

  // Hands each worker that holds fewer than its blocks in hand the next block the module
  // names, one worker after another, until the module has none to hand out now; ends the
  // study once the module says it is done.
  /** @param {Job} job */
  dispatch(job) {
    for (let slot = 0; slot < job.plan.blocks_in_hand; slot += 1) {
      for (const worker of job.workers) {
        if (held(job, worker) > slot) continue;
        const next = this.calls.request('study_block', { workers: job.workers.length });
        if (next.done) {
          this.finish(job);
          return;
        }
        if (!next.block) return;  // none until a block is folded
        post(worker, next.block);
        job.inHand.set(worker, held(job, worker) + 1);
      }
    }
  }

  // The one binary crossing: the block's rows copied into the module's memory, folded, freed.
  /**
   * @param {Exclude<WorkerReply, ErrorReply>} reply
   * @returns {{folded_runs: number}}
   */
  fold(reply) {
    if (!('rows' in reply) || !(reply.rows instanceof Float64Array)) {
      throw new Error('a study worker sent a block without its rows');
    }
    const { block, rows } = reply;
    const module = this.calls.module;
    const address = module._malloc(rows.byteLength);
    if (!address) throw new Error('the page has no memory left to fold the study');
    try {
      module.HEAPF64.set(rows, address / Float64Array.BYTES_PER_ELEMENT);  // read after _malloc: growth replaces it
      return this.calls.request('fold', { block, address, numbers: rows.length });
    } finally {
      module._free(address);
    }
  }

  /** @param {Job} job */
  finish(job) {
    this.job = null;
    this.measureWhileIdle();
    try {
      job.settle.resolve(this.calls.request('study_end'));
    } catch (error) {
      job.settle.reject(error);
    }
  }

  // The study's CSV, as `vok-sim <study> --csv` writes it (after the study has ended).
  /** @returns {string} */
  csv() {
    return this.calls.request('study_csv').csv;
  }

  // Ends a study with an error; its workers are stopped (they may be in the middle of a
  // block) and new ones are started by the next study.
  /**
   * @param {Job} job
   * @param {unknown} error
   */
  fail(job, error) {
    if (this.job !== job) return;
    this.job = null;
    this.calls.request('study_stop');
    for (const worker of this.workers) worker.terminate();
    this.workers = [];
    this.measureWhileIdle();
    job.settle.reject(error);
  }
}

// The blocks `worker` holds in `job` (every worker of a job has its count from the start).
/**
 * @param {Job} job
 * @param {Worker} worker
 * @returns {number}
 */
function held(job, worker) {
  return job.inHand.get(worker) ?? 0;
}

// A request to a worker, in the one shape workers take.
/**
 * @param {Worker} worker
 * @param {WorkerRequest} request
 */
function post(worker, request) {
  worker.postMessage(request);
}
