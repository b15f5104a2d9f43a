// How many of the page's workers really run at once.
//
// navigator.hardwareConcurrency is what the browser says, and it may say more than it gives:
// WebKit says 4 on a 2-core machine. So the page measures once, with probe workers that count
// loops of plain arithmetic: one alone, then 2, 3, ... of them at once for as long. While every
// worker has a core of its own, n workers count about n times what one counted alone; once they
// share cores, the count stops growing, and the last n before that is the answer.
//
// On a machine busy with other work the count keeps growing a little past the cores, because
// the system shares its cores among all threads, the page's and the others'. So a step counts
// only while each worker keeps most of its speed alone: with other work keeping up to about
// three times the cores busy, the answer is then never more than the cores (though with a
// little of it, it may be fewer).

const SPIN_MS = 60;
const WARM_UP_MS = 30;  // lets each worker's script engine compile the loop before it is timed
const KEPT_SPEED = 0.8;   // the share of one worker's speed alone that each of n must keep
const ADDED_SPEED = 0.5;  // and that each worker added must add

function spin(worker, milliseconds) {
  return new Promise((resolve, reject) => {
    worker.onmessage = (event) => resolve(event.data.loops);
    worker.onerror = (event) => {
      event.preventDefault();
      reject(new Error(`the cores probe failed: ${event.message || 'no message'}`));
    };
    worker.postMessage({ milliseconds });
  });
}

async function countTogether(workers, milliseconds) {
  const loops = await Promise.all(workers.map((worker) => spin(worker, milliseconds)));
  return loops.reduce((sum, count) => sum + count, 0);
}

// 2, 3, ... 8, then 16, 32, ... below said, then said itself: every count where cores are few,
// and a few probes where a browser says many.
function stepsUpTo(said) {
  const steps = [];
  for (let n = 2; n < said; n = n < 8 ? n + 1 : n * 2) steps.push(n);
  steps.push(said);
  return steps;
}

// The most workers that all keep their speed, given speedUpOf(n): how many times what one
// counts alone n of them count at once. A step to n keeps it when each of the n keeps
// KEPT_SPEED of what one counts alone, and each worker added counts at least ADDED_SPEED of it.
export async function usableOf(said, speedUpOf) {
  let usable = 1, speedUpBefore = 1;
  for (const n of stepsUpTo(said)) {
    const speedUp = await speedUpOf(n);
    const eachKeeps = speedUp >= KEPT_SPEED * n;
    const addedCount = (speedUp - speedUpBefore) / (n - usable) >= ADDED_SPEED;
    if (!eachKeeps || !addedCount) break;
    usable = n;
    speedUpBefore = speedUp;
  }
  return usable;
}

// The cores the browser says it has, and how many of them the page's workers really use.
export async function usableCores(probeUrl = 'cores_probe.js') {
  const said = Math.max(1, Math.floor(navigator.hardwareConcurrency) || 1);
  if (said === 1) return { said, usable: 1 };
  const workers = Array.from({ length: said }, () => new Worker(probeUrl));
  try {
    await countTogether(workers, WARM_UP_MS);
    const alone = Math.max(1, await spin(workers[0], SPIN_MS));
    const speedUpOf = async (n) => (await countTogether(workers.slice(0, n), SPIN_MS)) / alone;
    return { said, usable: await usableOf(said, speedUpOf) };
  } finally {
    for (const worker of workers) worker.terminate();
  }
}
