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
import { compileModule, instantiatingFrom } from './wasm_module.js';
import { save } from './downloads.js';
import { StudyPanel } from './study_panel.js';
import { SpeedBar } from './speed_bar.js';
import { byId } from './page_elements.js';

/**
 * @param {string} id
 */
const $ = (id) => byId(id, HTMLElement);

/** @type {Map<string, string>} */
const STATUS_TEXT = new Map([
  ['idle', 'Press START to play a run.'],
  ['running', 'Running: STOP ends the run and shows its results.'],
  ['paused', 'Paused: START goes on, STOP ends the run.'],
  ['done', 'Done: the figures of the run are below.'],
]);

/** @type {ModuleCalls | null} */
let calls = null;      // the module's ModuleCalls, once it is ready
let runInFlight = false;   // a START whose promise has not settled yet
let startsHandled = 0;     // STARTs pressed once the page was ready
let startsIgnored = 0;     // of those, the ones pressed during a run, which do nothing
/** @type {SpeedBar | null} */
let speedBar = null;

// Reports an error the page caught itself, the same way as an uncaught one.
/**
 * @param {unknown} error
 */
function report(error) {
  if (typeof window.vokReportError === 'function') {
    window.vokReportError(error);
  } else {
    console.error(error);
  }
}

// ---- What the module calls back: these run inside the module's code, so never throw. ----

/**
 * @param {string} state
 */
function onState(state) {
  try {
    if (state === 'running') {
      clearFigures(byId('figures', HTMLTableElement));
      showReplay('');
    } else if (state === 'done' && calls) {
      showResults(calls);  // before the attribute changes: whoever waits for 'done' finds them
    }
  } catch (error) {
    report(error);
  }
  document.body.dataset.state = state;
  $('status').textContent = STATUS_TEXT.get(state) ?? state;
}

/**
 * @param {string} name
 */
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
      startRun(calls.module);
    }
  } catch (error) {
    report(error);
  }
  startsHandled += 1;
}

/**
 * @param {VokModule} module
 */
function startRun(module) {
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

/**
 * @param {number | string} value
 */
function setSpeed(value) {
  if (speedBar) speedBar.show(value);
  if (calls) calls.number('vok_set_speed', Number(byId('speed', HTMLInputElement).value));
}

// Marks the picture .downscaled while the screen shows it with fewer pixels than it has
// (a phone, a tablet): style.css smooths it then, and keeps it sharp when enlarged.
function watchPictureScale() {
  const canvas = byId('picture', HTMLCanvasElement);
  const check = () => {
    const shown = canvas.getBoundingClientRect().width * (window.devicePixelRatio || 1);
    canvas.classList.toggle('downscaled', shown + 0.5 < canvas.width);
  };
  if (typeof ResizeObserver === 'function') new ResizeObserver(check).observe(canvas);
  window.addEventListener('resize', check);
  check();
}

// The speed bar and the canvas as the module's limits have them.
/**
 * @param {Limits} limits
 * @param {SpeedBar} speedBar
 */
function applyLimits({ speed, picture }, speedBar) {
  const bar = byId('speed', HTMLInputElement);
  bar.min = String(speed.max);  // the least time a frame takes: "Max", at the top
  bar.max = String(speed.min);
  speedBar.show(speed.start);
  bar.setAttribute('aria-label', `Speed: least time of a frame, ${speed.max} ms at Max to ${speed.min} ms at Min`);
  byId('picture', HTMLCanvasElement).width = picture.width;
  byId('picture', HTMLCanvasElement).height = picture.height;
}

// ---- Results ----

/**
 * @param {string} text
 */
function showReplay(text) {
  $('replay').textContent = text;
  $('replay-line').hidden = text === '';
  $('copy-status').textContent = '';
}

/**
 * @param {ModuleCalls} calls
 */
function showResults(calls) {
  const last = calls.request('last_run');
  showFigures(byId('figures', HTMLTableElement), last.figures || []);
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
  byId('picture', HTMLCanvasElement).toBlob((blob) => {
    if (blob) save(`vok-sim-picture${seed === undefined ? '' : `-seed-${seed}`}.png`, blob, 'image/png');
  }, 'image/png');
}

// ---- The address: ?seed=..&W=..&start ----

// Sets the window up as the address asks, or shows the module's one line on what is wrong
// with it; then nothing is set and nothing runs.
/**
 * @param {ModuleCalls} calls
 * @param {MixEditors} editors
 * @param {SpeedBar} speedBar
 * @param {StudyPanel} panel
 */
function applyAddress(calls, editors, speedBar, panel) {
  const pairs = addressPairs(location.search);
  if (pairs.some(([name]) => name === 'study')) {
    applyStudyAddress(pairs, panel);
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
/**
 * @param {LinkPairs} pairs
 * @param {StudyPanel} panel
 */
function applyStudyAddress(pairs, panel) {
  /** @type {Map<string, string | string[]>} */
  const values = new Map();
  for (const [name, value] of pairs) {
    const before = values.get(name);
    values.set(name, before === undefined ? value : [before, value].flat());
  }
  const study = values.get('study');
  values.delete('study');
  const refused = panel.applyLink(study, values);
  if (refused) $('error').textContent = refused;
}

// ---- Start-up ----

// The footer names the module's version, where the module has one.
/**
 * @param {unknown} version
 */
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

// Sets the page up; resolves to what the script API calls.
async function boot() {
  // Wired at once, so that an early click finds a handler (it does nothing until ready).
  $('start').addEventListener('click', clickStart);
  $('stop').addEventListener('click', pressStop);
  const bar = new SpeedBar(byId('speed', HTMLInputElement), $('speed-track'), setSpeed);
  speedBar = bar;
  $('copy-replay').addEventListener('click', () => copyReplay().catch(report));
  $('link').addEventListener('click', () => shareLink().catch(report));
  $('save-picture').addEventListener('click', savePicture);
  showReplay('');

  if (typeof window.VokSimModule !== 'function') {
    throw new Error('The simulator (vok_sim_web.js) did not load: the page cannot run.');
  }
  const compiled = compileModule('vok_sim_web.wasm');
  const { instantiateWasm, failed } = instantiatingFrom(compiled);
  const module = await Promise.race([failed, window.VokSimModule({
    instantiateWasm,
    vokCanvas: byId('picture', HTMLCanvasElement),
    vokOnState: onState,
    vokOnFocus: onFocus,
    vokOnBeep: beep,
    print: (text) => console.log(text),  // START prints the vok-sim command of its run
    printErr: (text) => console.warn(text),
  })]);
  const moduleCalls = new ModuleCalls(module);
  calls = moduleCalls;
  const vocabulary = moduleCalls.request('vocabulary');
  showVersion(vocabulary.version);
  applyLimits(vocabulary.limits, bar);
  watchPictureScale();
  moduleCalls.number('vok_init');
  buildMixEditors($('mix-editors'), vocabulary.approaches);
  const editors = new MixEditors(moduleCalls, vocabulary.approaches);
  editors.refresh();
  setSpeed(byId('speed', HTMLInputElement).value);
  const pool = new StudyPool(moduleCalls, compiled);
  window.addEventListener('pagehide', () => pool.rest());
  const panel = new StudyPanel(pool, vocabulary);
  if (!document.body.dataset.state) document.body.dataset.state = 'idle';
  $('status').textContent = STATUS_TEXT.get(moduleCalls.request('status').state) ?? '';
  applyAddress(moduleCalls, editors, bar, panel);
  await pool.warming;  // the study workers are ready before a script's first study
  return { calls: moduleCalls, vocabulary, pool };
}

const ready = boot();
ready.catch((error) => {
  $('status').textContent = 'The simulator is not available.';
  report(error);
});

// ---- The script API: options by the names of web/README.md, checked by the module ----

// Options left out are no options; anything else goes to the module as it is.
const given = (/** @type {unknown} */ options) => (options === undefined ? {} : options);

// One run without the animation: resolves to its figures, as `vok-sim run --json` prints them.
/**
 * @param {unknown} options
 */
async function run(options) {
  const { calls } = await ready;
  return calls.request('run', { options: given(options) });
}

// A plan that played its most runs before every interval was narrow enough, or that stopped
// because a named figure has too few values: the module's line, and `result`, the plan's object
// (null where it has none), as Python's vok_sim.PlanNotMet.
class PlanNotMet extends Error {
  /**
   * @param {string} message
   * @param {StudyResultBase | null} result
   */
  constructor(message, result) {
    super(message);
    this.name = 'PlanNotMet';
    this.result = result;
  }
}

// A study through the same workers as the panel: resolves to `vok-sim <study> --json`'s object.
/**
 * @param {StudyName} name
 * @param {unknown} options
 */
async function study(name, options) {
  const { pool } = await ready;
  const reply = await pool.start({ study: name, options: given(options) }).promise;
  if (reply.unmet !== null) throw new PlanNotMet(reply.unmet, reply.result);
  return reply.result;
}
const batch = (/** @type {unknown} */ options) => study('batch', options);
const sweep = (/** @type {unknown} */ options) => study('sweep', options);
const compare = (/** @type {unknown} */ options) => study('compare', options);
const plan = (/** @type {unknown} */ options) => study('plan', options);
const design = (/** @type {unknown} */ options) => study('design', options);

// A study file's object (as parsed JSON), read by the module as `vok-sim study FILE` reads the
// file: resolves to what its study's own call resolves to.
/**
 * @param {unknown} file
 */
async function studyOfFile(file) {
  const { calls } = await ready;
  const read = calls.request('study_read', { file: file === undefined ? null : file });
  return study(read.study, read.options);
}

// The window now: {state, frame, runs_started, starts_handled, starts_ignored, study_cores}.
async function status() {
  const { calls, pool } = await ready;
  return {
    ...calls.request('status'), starts_handled: startsHandled, starts_ignored: startsIgnored,
    study_cores: pool.cores,  // {said, usable} once a study has measured them
  };
}

// The limits, the requests' parameters (by the library's keys), the figures, the approaches
// and the link's names, as the module has them.
async function vocabularyOf() {
  return (await ready).vocabulary;
}

// Where the picture being drawn has text, [[x, y, width, height], ...]: the browser letters
// it in its own font, so pictures are compared with the desktop's outside these boxes.
function textBoxes() {
  if (!calls) throw new Error('the page is not ready: await vokSim.ready first');
  return calls.request('text_boxes');
}

// `ready` resolves once the page is set up (and a run the address asks for has started).
const publicReady = ready.then(() => undefined);
publicReady.catch(() => {});  // its failure is reported above, once
window.vokSim = {
  ready: publicReady, run, batch, sweep, compare, plan, design, study: studyOfFile, status, vocabulary: vocabularyOf,
  textBoxes,
  RequestError, PlanNotMet,  // what the calls reject with, for `instanceof`
};
