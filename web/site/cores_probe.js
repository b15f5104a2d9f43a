// A worker of usable_cores.js: counts loops of plain arithmetic from `from` until `until`
// (times since the epoch, in ms, so that every probe worker counts over the same moments) and
// answers {loops, ran}: ran is the time it was seen running, in ms. Every probe worker does the
// same work, so their counts compare.
//
// The worker looks at its clock between loops, which take a few microseconds. While it runs, the
// clock moves by one tick of its resolution at a time (0.1 ms or 1 ms, as the browser rounds it);
// a step of more than one and a half ticks is a time the system gave its core to another thread,
// and is not counted.
'use strict';

const LOOP_STEPS = 50;  // arithmetic between two looks at the clock: well under its tick

/** @param {MessageEvent<ProbeRequest>} event */
self.onmessage = (event) => {
  const begin = event.data.from - performance.timeOrigin;
  const end = event.data.until - performance.timeOrigin;
  let now = performance.now();
  while (now < begin) now = performance.now();
  let loops = 0, x = 1, last = now;
  const steps = [];
  while (now < end) {
    for (let i = 0; i < LOOP_STEPS; i += 1) x = (x * 1103515245 + 12345) % 2147483648;
    loops += 1;
    now = performance.now();
    if (now > last) {
      steps.push(now - last);
      last = now;
    }
  }
  // The tick is the middle step: a worker runs for many ticks between two pauses, so most steps
  // are one tick (give or take their last bits), and one odd short step cannot shrink it.
  const tick = steps.length ? steps.slice().sort((a, b) => a - b)[steps.length >> 1] : 0;
  const ran = steps.filter((step) => step <= 1.5 * tick).reduce((sum, step) => sum + step, 0);
  // x is read, so its loop is kept.
  /** @type {ProbeReply} */
  const reply = { loops: x < 0 ? -1 : loops, ran };
  self.postMessage(reply);
};
