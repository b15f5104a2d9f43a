// The page's entry point: loads the simulator module and wires the window's controls to it.
//
// The module paints the picture and runs the animation itself; the page passes its clicks
// and keys on, shows the state the module reports (as <body data-state>, which tests wait
// on), the results of a finished run, and offers three extras of the browser: a run's
// address (Link), a study panel, and a script API, window.vokSim. It checks no value itself:
// the module reads the address, the options and the panel's fields, and says what is wrong.

import { ModuleCalls, RequestError } from './module_calls.js';
import { MixEditors, buildMixEditors } from './mix_editors.js';
import { addressPairs, linkOf } from './link.js';
import { showFigures, clearFigures } from './results.js';
import { copyText } from './clipboard.js';
import { unlockAudio, beep } from './beep.js';
import { BatchPool } from './batch_pool.js';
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
let vocabulary = null; // its limits, parameters, figures, approaches and link names
let pool = null;       // the BatchPool shared by the panel and vokSim.batch
let runInFlight = false;   // a START whose promise has not settled yet
let startsHandled = 0;     // STARTs pressed once the page was ready
let startsIgnored = 0;     // of those, the ones pressed during a run, which do nothing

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

// START's click (a mouse click, or Space or Return on the focused button).
function clickStart() {
  unlockAudio();  // inside the click: browsers allow sound only after a gesture
  pressStart();
}

// START, from the button or from the address's `start`.
function pressStart() {
  if (!calls) return;
  try {
    if (calls.request('status').state === 'paused') {
      calls.number('vok_resume');
    } else if (runInFlight) {
      // As in the window, START during a run does nothing. A second asynchronous call would
      // also confuse the module's Asyncify bookkeeping, so it is not even made.
      startsIgnored += 1;
    } else {
      startRun();
    }
  } catch (error) {
    report(error);
  }
  startsHandled += 1;
}

function startRun() {
  runInFlight = true;
  Promise.resolve(module.ccall('vok_start', null, [], [], { async: true })).then(() => {
    runInFlight = false;  // the results are up: the module said 'done' at the run's end
  }, (error) => {
    runInFlight = false;
    report(error);
  });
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

// The speed bar and the canvas as the module's limits have them.
function applyLimits({ speed, picture }) {
  const bar = $('speed');
  bar.min = String(speed.max);  // the least time a frame takes: "Max", at the top
  bar.max = String(speed.min);
  bar.value = String(speed.start);
  bar.setAttribute('aria-label', `Speed: least time of a frame, ${speed.max} ms at Max to ${speed.min} ms at Min`);
  $('picture').width = picture.width;
  $('picture').height = picture.height;
}

// ---- Results ----

function showReplay(text) {
  $('replay').textContent = text;
  $('replay-line').hidden = text === '';
  $('copy-status').textContent = '';
}

function showResults() {
  const last = calls.request('last_run');
  showFigures($('figures'), last.figures || []);
  showReplay(last.replay || '');
}

async function copyReplay() {
  $('copy-status').textContent = await copyText($('replay').textContent, $('replay'));
}

// Link: the address of the current run, in the clipboard and on the page.
async function shareLink() {
  if (!calls) return;
  const link = linkOf(location.href.split(/[?#]/)[0], calls.request('link').pairs);
  $('link-text').textContent = link;
  $('copy-status').textContent = await copyText(link, $('link-text'));
}

// ---- The address: ?seed=..&W=..&start ----

// Sets the window up as the address asks, or shows the module's one line on what is wrong
// with it; then nothing is set and nothing runs.
function applyAddress() {
  let asked;
  try {
    asked = calls.request('link_read', { pairs: addressPairs(location.search) });
  } catch (error) {
    if (!(error instanceof RequestError)) throw error;
    $('error').textContent = error.message;
    return;
  }
  editors.refresh();
  $('speed').value = String(asked.speed);
  if (asked.start) pressStart();
}

// ---- Start-up ----

let editors = null;  // the MixEditors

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
  vocabulary = calls.request('vocabulary');
  applyLimits(vocabulary.limits);
  calls.number('vok_init');
  buildMixEditors($('mix-editors'), vocabulary.approaches);
  editors = new MixEditors(calls, vocabulary.approaches);
  editors.refresh();
  setSpeed($('speed').value);
  pool = new BatchPool(calls);
  new BatchPanel(pool, () => editors.mixesObject(), vocabulary);
  if (!document.body.dataset.state) document.body.dataset.state = 'idle';
  $('status').textContent = STATUS_TEXT[calls.request('status').state] || '';
  applyAddress();
}

const ready = boot();
ready.catch((error) => {
  $('status').textContent = 'The simulator is not available.';
  report(error);
});

// ---- The script API: options by the names of web/README.md, checked by the module ----

// Options left out are no options; anything else goes to the module as it is.
const given = (options) => (options === undefined ? {} : options);

// One run without the animation: resolves to its figures, as `vok-sim run --json` prints them.
async function run(options) {
  await ready;
  return calls.request('run', { options: given(options) });
}

// A study through the same workers as the panel: resolves to `vok-sim batch --json`'s object.
async function batch(options) {
  await ready;
  return pool.start({ options: given(options) }).promise;
}

// The window now: {state, frame, runs_started, starts_handled, starts_ignored}.
async function status() {
  await ready;
  return { ...calls.request('status'), starts_handled: startsHandled, starts_ignored: startsIgnored };
}

// The limits, the requests' parameters (by the library's keys), the figures, the approaches
// and the link's names, as the module has them.
async function vocabularyOf() {
  await ready;
  return vocabulary;
}

// Where the picture being drawn has text, [[x, y, width, height], ...]: the browser letters
// it in its own font, so pictures are compared with the desktop's outside these boxes.
function textBoxes() {
  return calls.request('text_boxes');
}

// `ready` resolves once the page is set up (and a run the address asks for has started).
const publicReady = ready.then(() => undefined);
publicReady.catch(() => {});  // its failure is reported above, once
window.vokSim = { ready: publicReady, run, batch, status, vocabulary: vocabularyOf, textBoxes };
