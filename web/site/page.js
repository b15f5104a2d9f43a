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
import { StudyPool } from './study_pool.js';
import { save } from './downloads.js';
import { StudyPanel } from './study_panel.js';
import { SpeedBar } from './speed_bar.js';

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
let pool = null;       // the StudyPool shared by the panel and the script API's studies
let panel = null;      // the StudyPanel
let runInFlight = false;   // a START whose promise has not settled yet
let startsHandled = 0;     // STARTs pressed once the page was ready
let startsIgnored = 0;     // of those, the ones pressed during a run, which do nothing
let speedBar = null;       // the SpeedBar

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
  speedBar.show(value);
  if (calls) calls.number('vok_set_speed', Number($('speed').value));
}

// Marks the picture .downscaled while the screen shows it with fewer pixels than it has
// (a phone, a tablet): style.css smooths it then, and keeps it sharp when enlarged.
function watchPictureScale() {
  const canvas = $('picture');
  const check = () => {
    const shown = canvas.getBoundingClientRect().width * (window.devicePixelRatio || 1);
    canvas.classList.toggle('downscaled', shown + 0.5 < canvas.width);
  };
  if (typeof ResizeObserver === 'function') new ResizeObserver(check).observe(canvas);
  window.addEventListener('resize', check);
  check();
}

// The speed bar and the canvas as the module's limits have them.
function applyLimits({ speed, picture }) {
  const bar = $('speed');
  bar.min = String(speed.max);  // the least time a frame takes: "Max", at the top
  bar.max = String(speed.min);
  speedBar.show(speed.start);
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

// The picture as it is now, pixel for pixel, as a PNG file.
function savePicture() {
  const seed = calls ? calls.request('last_run').seed : undefined;
  $('picture').toBlob((blob) => {
    if (blob) save(`vok-sim-picture${seed === undefined ? '' : `-seed-${seed}`}.png`, blob);
  }, 'image/png');
}

// ---- The address: ?seed=..&W=..&start ----

// Sets the window up as the address asks, or shows the module's one line on what is wrong
// with it; then nothing is set and nothing runs.
function applyAddress() {
  const pairs = addressPairs(location.search);
  if (pairs.some(([name]) => name === 'study')) {
    applyStudyAddress(pairs);
    return;
  }
  let asked;
  try {
    asked = calls.request('link_read', { pairs });
  } catch (error) {
    if (!(error instanceof RequestError)) throw error;
    $('error').textContent = error.message;
    return;
  }
  editors.refresh();
  speedBar.show(asked.speed);
  if (asked.start) pressStart();
}

// ?study=compare&b=W=60/20/13&runs=1000&seed=1: the study panel's fields, and the study started.
// A name given more than once is a list, as the command line's repeated options are; a Map,
// so that no name (`__proto__`, `constructor`) means anything but itself.
function applyStudyAddress(pairs) {
  const values = new Map();
  for (const [name, value] of pairs) values.set(name, values.has(name) ? [].concat(values.get(name), value) : value);
  const study = values.get('study');
  values.delete('study');
  const refused = panel.applyLink(study, values);
  if (refused) $('error').textContent = refused;
}

// ---- Start-up ----

// The footer names the module's version, where the module has one.
function showVersion(version) {
  if (typeof version === 'string' && version !== '') $('version').textContent = `VOK_SIM_2001 ${version}`;
}

// Keeps a copy of the site for visits without the network (sw.js). Registered once the page
// has loaded, so that filling the copy does not slow the first visit down; where the browser
// refuses (a private window, a page not served over https or from this machine), the page
// simply needs the network, as before.
function keepOfflineCopy() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn('No offline copy:', error));
}
window.addEventListener('load', keepOfflineCopy);

let editors = null;  // the MixEditors

async function boot() {
  // Wired at once, so that an early click finds a handler (it does nothing until ready).
  $('start').addEventListener('click', clickStart);
  $('stop').addEventListener('click', pressStop);
  speedBar = new SpeedBar($('speed'), $('speed-track'), setSpeed);
  $('copy-replay').addEventListener('click', () => copyReplay().catch(report));
  $('link').addEventListener('click', () => shareLink().catch(report));
  $('save-picture').addEventListener('click', savePicture);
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
  showVersion(vocabulary.version);
  applyLimits(vocabulary.limits);
  watchPictureScale();
  calls.number('vok_init');
  buildMixEditors($('mix-editors'), vocabulary.approaches);
  editors = new MixEditors(calls, vocabulary.approaches);
  editors.refresh();
  setSpeed($('speed').value);
  pool = new StudyPool(calls);
  panel = new StudyPanel(pool, vocabulary);
  if (!document.body.dataset.state) document.body.dataset.state = 'idle';
  $('status').textContent = STATUS_TEXT[calls.request('status').state] || '';
  applyAddress();
  await pool.warming;  // the study workers are ready before a script's first study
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

// A plan that played its most runs before every interval was narrow enough, or that stopped
// because a named figure has too few values: the module's line, and `result`, the plan's object
// (null where it has none), as Python's vok_sim.PlanNotMet.
class PlanNotMet extends Error {
  constructor(message, result) {
    super(message);
    this.name = 'PlanNotMet';
    this.result = result;
  }
}

// A study through the same workers as the panel: resolves to `vok-sim <study> --json`'s object.
async function study(name, options) {
  await ready;
  const reply = await pool.start({ study: name, options: given(options) }).promise;
  if (reply.unmet !== null) throw new PlanNotMet(reply.unmet, reply.result);
  return reply.result;
}
const batch = (options) => study('batch', options);
const sweep = (options) => study('sweep', options);
const compare = (options) => study('compare', options);
const plan = (options) => study('plan', options);

// The window now: {state, frame, runs_started, starts_handled, starts_ignored, study_cores}.
async function status() {
  await ready;
  return {
    ...calls.request('status'), starts_handled: startsHandled, starts_ignored: startsIgnored,
    study_cores: pool ? pool.cores : null,  // {said, usable} once a study has measured them
  };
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
window.vokSim = {
  ready: publicReady, run, batch, sweep, compare, plan, status, vocabulary: vocabularyOf, textBoxes,
  RequestError, PlanNotMet,  // what the calls reject with, for `instanceof`
};
