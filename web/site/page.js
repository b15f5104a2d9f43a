// The page's entry point: loads the simulator module and wires the window's controls to it.
//
// The module paints the picture and runs the animation itself; the page passes its clicks
// and keys on, shows the state the module reports (as <body data-state>, which tests wait
// on), the results of a finished run, and offers three extras of the browser: a run's
// address (Link), a study panel, and a script API, window.vokSim.

import { ModuleCalls } from './module_calls.js';
import { MixEditors, buildMixEditors } from './mix_editors.js';
import { APPROACHES, mixesText } from './mixes.js';
import { readRunQuery, runLink } from './url_run.js';
import { showFigures, clearFigures } from './results.js';
import { copyText } from './clipboard.js';
import { unlockAudio, beep } from './beep.js';
import { BatchPool, MAX_SEED, wholeArgument } from './batch_pool.js';
import { BatchPanel } from './batch_panel.js';

const $ = (id) => document.getElementById(id);

const STATUS_TEXT = {
  idle: 'Press START to play a run.',
  running: 'Running: STOP ends the run and shows its results.',
  paused: 'Paused: START goes on, STOP ends the run.',
  done: 'Done: the figures of the run are below.',
};

let module = null;     // the module once it is ready
let calls = null;      // its ModuleCalls
let editors = null;    // the MixEditors
let pool = null;       // the BatchPool shared by the panel and vokSim.batch
let runInFlight = false;   // a START whose promise has not settled yet
let nextRun = {};      // seed, stop and frame from the address, for the first START only
let addressSeed;       // the address's seed, for Link until a run has its own
let lastSeed;          // the seed of the last run, for Link

// Reports an error the page caught itself, the same way as an uncaught one.
function report(error) {
  if (typeof window.vokReportError === 'function') {
    window.vokReportError(error);
  } else {
    console.error(error);
  }
}

// ---- What the module calls back: these run inside the module's code, so never throw. ----

function onState(state) {
  try {
    if (state === 'running') {
      clearFigures($('figures'));
      showReplay('');
    } else if (state === 'done' && calls) {
      showResults();  // before the attribute changes: whoever waits for 'done' finds them
    }
  } catch (error) {
    report(error);
  }
  document.body.dataset.state = state;
  $('status').textContent = STATUS_TEXT[state] || state;
}

function onFocus(name) {
  const button = name === 'start' || name === 'stop' ? $(name) : null;
  if (button) button.focus();
}

// ---- The window's controls ----

function currentState() {
  return calls ? calls.string('vok_state') : 'idle';
}

// START's click (a mouse click, or Space or Return on the focused button).
function clickStart() {
  unlockAudio();  // inside the click: browsers allow sound only after a gesture
  pressStart();
}

// START, from the button or from the address's `run`.
function pressStart() {
  if (!calls) return;
  try {
    if (currentState() === 'paused') {
      calls.number('vok_resume');
      return;
    }
    // As in the window, START during a run does nothing. A second asynchronous call would
    // also confuse the module's Asyncify bookkeeping, so it is not even made.
    if (runInFlight) return;
    const { seed, stop, frame } = nextRun;
    nextRun = {};
    runInFlight = true;
    const hasSeed = seed === undefined ? 0 : 1;
    Promise.resolve(module.ccall('vok_start', null, ['number', 'number', 'number', 'number'],
        [seed ?? 0, hasSeed, stop ?? 0, frame ?? 0], { async: true }))
        .then(() => {
          runInFlight = false;  // the results are up: the module said 'done' at the run's end
        }, (error) => {
          runInFlight = false;
          report(error);
        });
  } catch (error) {
    runInFlight = false;
    report(error);
  }
}

function pressStop() {
  if (!calls) return;
  try {
    calls.number('vok_stop');
  } catch (error) {
    report(error);
  }
}

function setSpeed(value) {
  $('speed').value = String(value);
  if (calls) calls.number('vok_set_speed', Number($('speed').value));
}

// ---- Results ----

function showReplay(text) {
  $('replay').textContent = text;
  $('replay-line').hidden = text === '';
  $('copy-status').textContent = '';
}

function showResults() {
  const figures = calls.string('vok_last_figures_json');
  showFigures($('figures'), figures ? JSON.parse(figures) : []);
  showReplay(calls.string('vok_replay'));
  const seed = calls.number('vok_last_seed');
  if (seed >= 0) lastSeed = seed;
}

async function copyReplay() {
  $('copy-status').textContent = await copyText($('replay').textContent, $('replay'));
}

// Link: the address of the current run, in the clipboard and on the page.
async function shareLink() {
  if (!editors) return;
  const pageAddress = location.href.split(/[?#]/)[0];
  const link = runLink(pageAddress, {
    seed: lastSeed ?? addressSeed,
    mixes: editors.mixesObject(),
    speed: $('speed').value,
  });
  $('link-text').textContent = link;
  $('copy-status').textContent = await copyText(link, $('link-text'));
}

// ---- The address: ?seed=..&W=..&run ----

// Applies a checked query, or shows its one error line; then nothing is set or run.
function applyAddress() {
  const { settings, error } = readRunQuery(location.search, readMix);
  if (error) {
    $('error').textContent = error;
    return;
  }
  for (const letter of APPROACHES) {
    const shares = settings.mixes[letter];
    if (shares) calls.number('vok_mix_set', letter, shares[0], shares[1], shares[2]);
  }
  editors.refresh();
  if (settings.speed !== undefined) setSpeed(settings.speed);
  addressSeed = settings.seed;
  nextRun = { seed: settings.seed, stop: settings.stop, frame: settings.frame };
  if (settings.run) pressStart();
}

// ---- Start-up ----

async function boot() {
  // Wired at once, so that an early click finds a handler (it does nothing until ready).
  $('start').addEventListener('click', clickStart);
  $('stop').addEventListener('click', pressStop);
  $('speed').addEventListener('input', () => setSpeed($('speed').value));
  $('copy-replay').addEventListener('click', () => copyReplay().catch(report));
  $('link').addEventListener('click', () => shareLink().catch(report));
  showReplay('');

  if (typeof window.VokSimModule !== 'function') {
    throw new Error('The simulator (vok_sim_web.js) did not load: the page cannot run.');
  }
  module = await window.VokSimModule({
    vokCanvas: $('picture'),
    vokOnState: onState,
    vokOnFocus: onFocus,
    vokOnBeep: beep,
    print: (text) => console.log(text),  // START prints the vok-sim command of its run
    printErr: (text) => console.warn(text),
  });
  calls = new ModuleCalls(module);
  calls.number('vok_init');
  editors = new MixEditors(calls);
  editors.refresh();
  setSpeed($('speed').value);
  pool = new BatchPool(calls);
  new BatchPanel(pool, () => editors.mixesText());
  if (!document.body.dataset.state) document.body.dataset.state = 'idle';
  $('status').textContent = STATUS_TEXT[currentState()] || '';
  applyAddress();
}

buildMixEditors($('mix-editors'));
const ready = boot();
ready.catch((error) => {
  $('status').textContent = 'The simulator is not available.';
  report(error);
});

// "" for a good mix ("W=40/30/20"), else the line that says what is wrong. The module reads
// C strings, which end at a NUL: one inside the text would hide what comes after it.
function readMix(text) {
  if (text.includes('\0')) return `"${text.replaceAll('\0', '\\0')}" holds a NUL character`;
  return calls.string('vok_read_mix', text);
}

// The options of vokSim.run and vokSim.batch: an object, or nothing for the defaults.
function optionsObject(options, example) {
  if (options === undefined) return {};
  if (options === null || typeof options !== 'object' || Array.isArray(options)) {
    throw new Error(`options: expected an object such as ${example}, got ${String(options)}`);
  }
  return options;
}

// ---- The script API ----

function randomSeed() {
  const word = new Uint32Array(1);
  crypto.getRandomValues(word);
  return word[0];
}

// One run without the animation: resolves to its figures, as `vok-sim run --json` prints them.
async function run(options) {
  await ready;
  const { seed, mixes, stopAtFrame } = optionsObject(options, '{seed: 1, mixes: {W: "60/20/13"}, stopAtFrame: 700}');
  const runSeed = seed === undefined || seed === null ? randomSeed() : wholeArgument('seed', seed, 0, MAX_SEED);
  const stop = stopAtFrame === undefined || stopAtFrame === null || stopAtFrame === 0
      ? 0 : wholeArgument('stopAtFrame', stopAtFrame, 1, 2000);
  const text = mixesText(mixes, readMix);
  const result = JSON.parse(calls.string('vok_run_json', runSeed, text, stop));
  if (result && typeof result === 'object' && 'error' in result) throw new Error(String(result.error));
  return result;
}

// A study through the same workers as the panel: resolves to `vok-sim batch --json`'s object.
async function batch(options) {
  await ready;
  const { runs = 1000, seed = 0, mixes } = optionsObject(options, '{runs: 10000, seed: 1, mixes: {W: "60/20/13"}}');
  const text = mixesText(mixes, readMix);
  return pool.start({ runs, firstSeed: seed, mixes: text }).promise;
}

// Where the picture being drawn has text, [[x, y, width, height], ...]: the browser letters
// it in its own font, so pictures are compared with the desktop's outside these boxes.
function textBoxes() {
  return JSON.parse(calls.string('vok_text_boxes'));
}

// `ready` resolves once the page is set up (and a run the address asks for has started).
const publicReady = ready.then(() => undefined);
publicReady.catch(() => {});  // its failure is reported above, once
window.vokSim = { ready: publicReady, run, batch, textBoxes };
