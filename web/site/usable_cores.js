// How many of the page's workers really run at once.
//
// navigator.hardwareConcurrency is what the browser says, and it may say more than it gives:
// WebKit says 4 on a 2-core machine. So the page measures, with probe workers that count
// loops of plain arithmetic: one alone, then 2, 3, ... of them at once over the same moments.
// While every worker has a core of its own, n workers count about n times what one counted
// alone; once they share cores, the count stops growing, and the last n before that is the answer.
//
// On a machine busy with other work, counts alone mislead. The system shares its cores among all
// threads, the page's and the others', so n workers get more of them than one; and the other work
// comes and goes, so one worker alone may have met more of it than n together later. Both make
// the count grow past the cores. So each worker also says how long it was seen running (its
// clock moved by one tick at a time), and a step to n counts only where the n workers ran on more
// than n - 1 cores at once on average, which fewer than n cores cannot give, whatever the load.
// With load the answer may then be fewer than the cores, never more. (A clock coarser than the
// system's time slices could hide pauses; the counts still bound the answer there, as before.)

const SPIN_MS = 60;
const WARM_UP_MS = 30;  // lets each worker's script engine compile the loop before it is timed
const KEPT_SPEED = 0.8;   // the share of one worker's speed alone that each of n must keep
const ADDED_SPEED = 0.5;  // and that each worker added must add
// How far past n - 1 the cores that n workers ran on at once must be: the clock's ticks can hide
// a short pause, so a little is left for that; the page's own threads take a little of n cores.
const TOGETHER_MARGIN = 0.25;
const START_LEAD_MS = 30;  // time for every worker to have its message, even one idle for a while

/**
 * @typedef {{said: number, usable: number}} UsableCores  the cores the browser says, and the
 *   most seen to run at once
 * @typedef {{speedUp: number, cores: number}} CountOfWorkers  what n workers count at once, as
 *   a multiple of what one counts alone, and the cores they ran on at once
 */

// Each worker counts from `from` to `until` (ms since the epoch) and answers {loops, ran}.
/**
 * @param {Worker} worker
 * @param {number} from
 * @param {number} until
 * @returns {Promise<ProbeReply>}
 */
function spin(worker, from, until) {
  return new Promise((resolve, reject) => {
    /** @param {MessageEvent<ProbeReply>} event */
    worker.onmessage = (event) => resolve(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      reject(new Error(`the cores probe failed: ${event.message || 'no message'}`));
    };
    /** @type {ProbeRequest} */
    const request = { from, until };
    worker.postMessage(request);
  });
}

// What `workers` counted together over the next `milliseconds`: their loops, and the cores they
// ran on at once on average.
/**
 * @param {Worker[]} workers
 * @param {number} milliseconds
 * @returns {Promise<{loops: number, cores: number}>}
 */
async function countTogether(workers, milliseconds) {
  const from = performance.timeOrigin + performance.now() + START_LEAD_MS;
  const counts = await Promise.all(workers.map((worker) => spin(worker, from, from + milliseconds)));
  return {
    loops: counts.reduce((sum, count) => sum + count.loops, 0),
    cores: counts.reduce((sum, count) => sum + count.ran, 0) / milliseconds,
  };
}

// 2, 3, ... 8, then 16, 32, ... below said, then said itself: every count where cores are few,
// and a few probes where a browser says many.
/**
 * @param {number} said
 * @returns {number[]}
 */
function stepsUpTo(said) {
  /** @type {number[]} */
  const steps = [];
  for (let n = 2; n < said; n = n < 8 ? n + 1 : n * 2) steps.push(n);
  steps.push(said);
  return steps;
}

// The most workers that all keep their speed, given countOf(n): {speedUp, cores}, how many times
// what one counts alone n of them count at once, and the cores they ran on at once. A step to n
// keeps it when each of the n keeps KEPT_SPEED of what one counts alone, each worker added counts
// at least ADDED_SPEED of it, and the n ran on more than n - 1 cores at once.
/**
 * @param {number} said
 * @param {(n: number) => Promise<CountOfWorkers>} countOf
 * @returns {Promise<number>}
 */
export async function usableOf(said, countOf) {
  let usable = 1, speedUpBefore = 1;
  for (const n of stepsUpTo(said)) {
    const { speedUp, cores } = await countOf(n);
    const eachKeeps = speedUp >= KEPT_SPEED * n;
    const addedCount = (speedUp - speedUpBefore) / (n - usable) >= ADDED_SPEED;
    const ranTogether = cores >= n - 1 + TOGETHER_MARGIN;
    if (!eachKeeps || !addedCount || !ranTogether) break;
    usable = n;
    speedUpBefore = speedUp;
  }
  return usable;
}

// The cores the browser says it has, and how many of them the page's workers really use.
/**
 * @param {string} [probeUrl]
 * @returns {Promise<UsableCores>}
 */
export async function usableCores(probeUrl = 'cores_probe.js') {
  const said = Math.max(1, Math.floor(navigator.hardwareConcurrency) || 1);
  if (said === 1) return { said, usable: 1 };
  const workers = Array.from({ length: said }, () => new Worker(probeUrl));
  try {
    await countTogether(workers, WARM_UP_MS);
    const alone = Math.max(1, (await countTogether(workers.slice(0, 1), SPIN_MS)).loops);
    /** @param {number} n */
    const countOf = async (n) => {
      const { loops, cores } = await countTogether(workers.slice(0, n), SPIN_MS);
      return { speedUp: loops / alone, cores };
    };
    return { said, usable: await usableOf(said, countOf) };
  } finally {
    for (const worker of workers) worker.terminate();
  }
}
