// A run as a web address: the page's query says which run to set up, and the Link button
// writes the current one back into such an address, so that a run can be shared.
//
//   ?seed=48213377&W=60/20/13&S=40/30/20&speed=0&stop=500&frame=120&run
//
// seed   0..4294967295, the random source's seed (else the clock seeds the run, as START does)
// W S E N  a mix as STRAIGHT/RIGHT/EXIT in percent, checked by the module as vok-sim's --mix
// speed  0..100, the speed bar (0 is Max)
// stop   1..2000, press STOP in this frame
// frame  1..2000, pause in this frame (before stop, if both are given)
// run    START as soon as the page is ready (any value, or none)
//
// The whole query is checked before anything is applied: one bad parameter gives one line
// that names it, and then nothing is set and nothing runs.

import { APPROACHES, mixShares } from './mixes.js';

const NUMBERS = {
  seed: { min: 0, max: 4294967295 },
  speed: { min: 0, max: 100 },
  stop: { min: 1, max: 2000 },
  frame: { min: 1, max: 2000 },
};
const KNOWN = ['seed', ...APPROACHES, 'speed', 'stop', 'frame', 'run'];

// Checks one number: plain decimal digits only (no sign, point, exponent or spaces).
function wholeNumber(name, text) {
  const { min, max } = NUMBERS[name];
  const value = /^[0-9]+$/.test(text) ? Number(text) : NaN;
  if (!(value >= min && value <= max)) {
    throw new Error(`${name}: "${text}" is not a whole number from ${min} to ${max}`);
  }
  return value;
}

// Reads a query string ("?seed=1&run"). `readMix("W=40/30/20")` is the module's
// vok_read_mix. Returns {settings} or {error: "one line naming the parameter"}.
export function readRunQuery(search, readMix) {
  const settings = { mixes: {}, run: false };
  try {
    const seen = new Set();
    for (const [name, value] of new URLSearchParams(search)) {
      if (!KNOWN.includes(name)) {
        throw new Error(`${name || '""'}: not a parameter of this page (use ${KNOWN.join(', ')})`);
      }
      if (seen.has(name)) throw new Error(`${name}: given more than once`);
      seen.add(name);
      if (name === 'run') {
        settings.run = true;  // its value does not matter
      } else if (APPROACHES.includes(name)) {
        const problem = readMix(`${name}=${value}`);
        if (problem) throw new Error(`${name}: ${problem}`);
        settings.mixes[name] = mixShares(value);
      } else {
        settings[name] = wholeNumber(name, value);
      }
    }
    // STOP in frame K ends the run in that frame's input step, before it could hold still.
    if (settings.frame !== undefined && settings.stop !== undefined && settings.frame >= settings.stop) {
      throw new Error(`frame: ${settings.frame} is not before stop=${settings.stop}, where the run ends`);
    }
  } catch (error) {
    return { error: error.message };
  }
  return { settings };
}

// The address of a run: this page with the seed (when one is known), the mixes and the speed.
export function runLink(pageAddress, { seed, mixes, speed }) {
  const parts = [];
  if (seed !== undefined && seed !== null) parts.push(`seed=${seed}`);
  for (const letter of APPROACHES) {
    if (mixes[letter] !== undefined) parts.push(`${letter}=${encodeURIComponent(mixes[letter]).replace(/%2F/g, '/')}`);
  }
  if (speed !== undefined) parts.push(`speed=${speed}`);
  return pageAddress + (parts.length ? '?' + parts.join('&') : '');
}
