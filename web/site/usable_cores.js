// How many of the page's workers really run at once.
//
// navigator.hardwareConcurrency is what the browser says, and it may say more than it gives:
// WebKit says 4 on a 2-core machine. So the page measures once: one worker counts loops of
// plain arithmetic for a while alone, then as many workers as the browser says count together
// for as long. With c cores really running them, together they count about c times what one
// counted alone. Extra workers would only wait, and each holds a module of its own.

const SPIN_MS = 60;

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

// The cores the browser says it has, and how many of them the page's workers really use.
export async function usableCores(probeUrl = 'cores_probe.js') {
  const said = Math.max(1, Math.floor(navigator.hardwareConcurrency) || 1);
  if (said === 1) return { said, usable: 1 };
  const workers = Array.from({ length: said }, () => new Worker(probeUrl));
  try {
    await Promise.all(workers.map((worker) => spin(worker, 1)));  // every worker up and running
    const alone = await spin(workers[0], SPIN_MS);
    const together = await Promise.all(workers.map((worker) => spin(worker, SPIN_MS)));
    const total = together.reduce((sum, loops) => sum + loops, 0);
    return { said, usable: Math.max(1, Math.min(said, Math.round(total / Math.max(1, alone)))) };
  } finally {
    for (const worker of workers) worker.terminate();
  }
}
