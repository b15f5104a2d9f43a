// Plays a study (a batch, sweep, comparison or replication plan) in Web Workers and folds it
// into the page's module.
//
// The module reads the study's options (study_begin) and says which mix sets (scenarios) each
// seed is played with; then, round by round (study_next), which seeds to play. A batch, sweep
// or comparison has one round; a plan plays rounds until its intervals are narrow enough.
// Each worker (study_worker.js) has its own module and plays blocks of consecutive seeds with
// every scenario, sending back one row of figures per run. The module must fold them in seed
// order (that is what makes the result the same as `vok-sim`'s), but blocks come back in any
// order, so a block that arrives early waits until every block before it is folded. Only a
// few blocks are handed out ahead of the next one to fold, which bounds the memory those
// waiting blocks take. Folding a block is quick, so the page stays responsive.
//
// The panel and the script API (vokSim.batch, .sweep, .compare, .plan) share this code; the
// module holds one study at a time, so one study runs at a time.

import { usableCores } from './usable_cores.js';

const BLOCK_RUNS = 2048;        // most runs a worker plays in one go
const BLOCKS_IN_HAND = 2;         // blocks a worker holds: the one it plays and the next
const BLOCKS_AHEAD_PER_WORKER = 4;
const MOST_MEASURES = 3;          // of the cores, by one page: each keeps the cores busy ~0.3 s

export class StudyPool {
  // `calls` is the page's ModuleCalls (its module folds the study).
  constructor(calls, workerUrl = 'study_worker.js') {
    this.calls = calls;
    this.workerUrl = workerUrl;
    this.workers = [];   // kept between studies: starting a module in a worker takes a moment
    this.job = null;     // the study that runs now
    this.cores = null;   // {said, usable}: the cores the browser says, and the most seen to run at once
    this.measures = 0;   // of the cores so far
  }

  // Plays the study `study` with `options` (as the script gave them, or as text where `syntax`
  // is 'text'). Throws RequestError for options the module refuses. Returns {promise, cancel,
  // plan}: `plan` is study_begin's reply (which refuses a study while one runs), the promise
  // resolves to study_end's {study, result, text, has_csv, plot, histograms, unmet} (result:
  // `vok-sim <study> --json`'s object) and rejects
  // with an Error ("cancelled" after cancel()). onProgress(runsFolded, totalRuns or null,
  // workers). With keep, a batch also counts its histograms and keeps its CSV.
  start({ study = 'batch', options, syntax, onProgress = () => {}, keep = false }) {
    const plan = this.calls.request('study_begin', { study, options, syntax, keep });
    let settle;
    const promise = new Promise((resolve, reject) => { settle = { resolve, reject }; });
    const job = {
      plan, onProgress, settle, workers: [], runsFolded: 0, round: null,
      scenarios: plan.scenarios.length,
    };
    this.job = job;
    this.play(job).catch((error) => this.fail(job, error));
    return { promise, plan, cancel: () => this.fail(job, new Error('cancelled')) };
  }

  async play(job) {
    // A worker for each of the study's threads (by default the machine's cores), but never
    // more than the cores the browser really gives: each holds a module of its own, and more
    // would only wait.
    await this.measureCores(job.plan.threads);
    if (this.job !== job) return;
    job.workerCount = Math.max(1, Math.min(job.plan.threads, this.usable));
    job.onProgress(0, job.plan.total_runs, job.workerCount);
    await this.ensureWorkers(job.workerCount);
    if (this.job !== job) return;
    this.nextRound(job);
  }

  // A measure of the cores is never more than there are, but other work at that moment makes it
  // fewer: the page's own module is still being compiled for a second or two after it loads, when
  // a link's study starts. So while it is fewer than the browser says, the next study that could
  // use more workers measures again, a few times at most, and the most seen is kept. A study of
  // one thread needs no measure.
  async measureCores(threads) {
    if (threads <= this.usable) return;
    const known = this.cores;
    if (known !== null && (known.usable >= known.said || this.measures >= MOST_MEASURES)) return;
    this.measures += 1;
    const measured = await usableCores();
    if (known === null || measured.usable > known.usable) this.cores = measured;
  }

  // The most workers seen to run at once; one before any measure.
  get usable() {
    return this.cores === null ? 1 : this.cores.usable;
  }

  // The module's next round of seeds, or the study's end.
  nextRound(job) {
    const next = this.calls.request('study_next');
    if (next.runs === undefined) {
      this.finish(job);
      return;
    }
    const { runs } = next;
    const workerCount = job.workerCount;
    // A block's seeds are played once per scenario: BLOCK_RUNS runs in all at most. Small
    // rounds get smaller blocks, so that every worker has some and progress moves.
    const mostSeeds = Math.max(1, Math.floor(BLOCK_RUNS / job.scenarios));
    const blockRuns = Math.min(mostSeeds, Math.max(1, Math.ceil(runs / (workerCount * 4))));
    const blockCount = Math.ceil(runs / blockRuns);
    job.round = {
      firstSeed: next.first_seed, runs, blockRuns, blockCount, nextToSend: 0, nextToFold: 0,
      waiting: new Map(),   // block number -> rows, arrived before their turn
    };
    job.workers = this.workers.slice(0, Math.min(workerCount, blockCount));
    job.idle = [];         // a worker once for every further block it can take now
    for (const worker of job.workers) this.attach(job, worker);
    // Two blocks in hand per worker: it starts its next block at once, without waiting for the
    // page to fold the last one and answer.
    for (let slot = 0; slot < BLOCKS_IN_HAND; slot += 1) job.idle.push(...job.workers);
    this.dispatch(job);
  }

  // Starts workers until there are `count`, each once the one before has loaded its module:
  // WebKit fails a worker's load of the module while another loads it from the offline copy.
  async ensureWorkers(count) {
    while (this.workers.length < count) {
      const worker = new Worker(this.workerUrl);
      await new Promise((resolve, reject) => {
        worker.onmessage = (event) => {
          if (event.data.type === 'ready') resolve();
          else reject(new Error(`a study worker failed: ${event.data.message}`));
        };
        worker.onerror = (event) => {
          event.preventDefault();
          reject(new Error(`a study worker failed to start: ${event.message || 'no message'}`));
        };
      });
      this.workers.push(worker);
    }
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
    if (!(rows instanceof Float64Array) || rows.length !== runs * figures * job.scenarios) {
      throw new Error(`a study worker sent ${rows && rows.length} numbers for ${runs} runs of ` +
                      `${job.scenarios} scenarios and ${figures} figures`);
    }
    const round = job.round;
    round.waiting.set(message.block, { rows, runs });
    job.idle.push(worker);
    this.dispatch(job);  // first, so that the worker never waits for the fold
    this.foldInOrder(job);
    if (round.nextToFold === round.blockCount) {
      this.nextRound(job);
    } else {
      this.dispatch(job);  // the fold may have made room within the limit
    }
  }

  // Hands out blocks to workers that can take one, never too far ahead of the next to fold.
  dispatch(job) {
    const round = job.round;
    const limit = job.workers.length * BLOCKS_AHEAD_PER_WORKER;
    while (job.idle.length && round.nextToSend < round.blockCount && round.nextToSend - round.nextToFold < limit) {
      const block = round.nextToSend++;
      const first = block * round.blockRuns;
      job.idle.pop().postMessage({
        block,
        runs: Math.min(round.blockRuns, round.runs - first),
        seed: round.firstSeed + first,
        scenarios: job.plan.scenarios,
      });
    }
  }

  foldInOrder(job) {
    const round = job.round;
    while (round.waiting.has(round.nextToFold)) {
      const { rows, runs } = round.waiting.get(round.nextToFold);
      round.waiting.delete(round.nextToFold);
      this.fold(rows, runs);
      round.nextToFold += 1;
      job.runsFolded += runs * job.scenarios;
    }
    job.onProgress(job.runsFolded, job.plan.total_runs, job.workerCount);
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
      job.settle.resolve(this.calls.request('study_end'));
    } catch (error) {
      job.settle.reject(error);
    }
  }

  // The study's CSV, as `vok-sim <study> --csv` writes it (after the study has ended).
  csv() {
    return this.calls.request('study_csv').csv;
  }

  // Ends a study with an error; its workers are stopped (they may be in the middle of a
  // block) and new ones are started by the next study.
  fail(job, error) {
    if (this.job !== job) return;
    this.job = null;
    this.calls.request('study_cancel');
    for (const worker of this.workers) worker.terminate();
    this.workers = [];
    job.settle.reject(error);
  }
}
