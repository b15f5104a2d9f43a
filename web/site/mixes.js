// Movement mixes as the module reads them: "W=40/30/20 S=40/30/20 E=40/30/20 N=40/30/20",
// one --mix argument of vok-sim per approach, in percent of straight, right and exit.

// The module's order of approaches, as vok_mix_state lists them.
export const APPROACHES = ['W', 'S', 'E', 'N'];

// An approach that is not named keeps this mix, as in vok-sim.
export const DEFAULT_MIX = '40/30/20';

// "S/R/X" of a mix given as a string ("60/20/13") or as three numbers ([60, 20, 13]).
function mixValueText(letter, value) {
  if (typeof value === 'string') return value.trim();
  if (Array.isArray(value) && value.length === 3) return value.map((n) => String(n)).join('/');
  throw new Error('mixes.' + letter + ': expected "S/R/X" or [S, R, X], got ' + describe(value));
}

function describe(value) {
  try {
    return JSON.stringify(value) ?? String(value);
  } catch (_) {
    return String(value);
  }
}

// Turns {W: "60/20/13", S: [40, 30, 20]} into the module's mixes string, every approach
// named (missing ones get 40/30/20). `readMix(text)` is the module's vok_read_mix: "" for a
// good mix, else the line that says what is wrong. Throws an Error naming the approach.
export function mixesText(mixes, readMix) {
  if (mixes === undefined || mixes === null) mixes = {};
  if (typeof mixes !== 'object' || Array.isArray(mixes)) {
    throw new Error('mixes: expected an object such as {W: "40/30/20"}, got ' + describe(mixes));
  }
  for (const key of Object.keys(mixes)) {
    if (!APPROACHES.includes(key)) {
      throw new Error('mixes: unknown approach "' + key + '" (use W, S, E or N)');
    }
  }
  return APPROACHES.map((letter) => {
    const given = mixes[letter];
    const text = letter + '=' + (given === undefined ? DEFAULT_MIX : mixValueText(letter, given));
    const problem = readMix(text);
    if (problem) throw new Error('mixes.' + letter + ': ' + problem);
    return text;
  }).join(' ');
}

// The three shares of a mix the module has accepted ("60/20/13" -> [60, 20, 13]).
export function mixShares(value) {
  return value.split('/').map((part) => Number(part.trim()));
}
