// A worker of usable_cores.js: counts loops of plain arithmetic for the milliseconds asked and
// answers {loops}. Every probe worker does the same work, so their counts compare.
'use strict';

self.onmessage = (event) => {
  const end = performance.now() + event.data.milliseconds;
  let loops = 0, x = 1;
  while (performance.now() < end) {
    for (let i = 0; i < 10000; i += 1) x = (x * 1103515245 + 12345) % 2147483648;
    loops += 1;
  }
  self.postMessage({ loops: x < 0 ? -1 : loops });  // x is read, so its loop is kept
};
