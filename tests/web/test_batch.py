"""Studies in the page (many runs played by Web Workers) against `vok-sim batch --json`."""

import os

import pytest

import page_driver

LAST_SEED = 4294967295
MACHINE_CORES = len(os.sched_getaffinity(0))  # the cores these tests and their browser may run on

# Counts the study's workers the page makes, apart from them the short-lived ones that measure
# the cores, and the workers that were handed a block of runs; and the probes made before the
# last block was handed out (the cores are measured while no study plays, so these are the
# measures the last study could play on). Run before the page's scripts (Page.open's
# `before`): the page warms its workers up as it loads.
COUNT_STUDY_WORKERS = """
window.workersMade = 0;
window.probesMade = 0;
window.probesAtRows = 0;
const Made = window.Worker;
const playing = new Set();
window.workersPlaying = () => playing.size;
window.Worker = class extends Made {
  constructor(url, ...rest) {
    super(url, ...rest);
    if (String(url).includes('study_worker')) window.workersMade += 1;
    if (String(url).includes('cores_probe')) window.probesMade += 1;
  }
  postMessage(message, ...rest) {
    if (message && (message.call === 'rows' || message.call === 'totals')) {  // a block of runs or of whole points
      playing.add(this);
      window.probesAtRows = window.probesMade;
    }
    return super.postMessage(message, ...rest);
  }
};
"""


def study_cores(page):
    """{said, usable}: the cores the browser says, and those the page's studies use."""
    return page.call("return (await window.vokSim.status()).study_cores;")


@pytest.mark.parametrize("runs, seed, mixes", [
    pytest.param(5000, 0, None, id="5000-runs"),
    # The last seeds of all, a mix with no straight vehicles (means of nothing) and extremes.
    pytest.param(1500, LAST_SEED - 1499, {"W": "60/20/13", "S": "0/0/0", "E": "0/100/0", "N": "100/0/0"},
                 id="last-seeds-extreme-mixes"),
    pytest.param(1, LAST_SEED, None, id="one-run"),
    # Runs whose 95% interval has a t factor that x86 and WebAssembly compute a bit apart.
    pytest.param(300, 11, {"E": "10/80/5"}, id="300-runs"),
    pytest.param(7, LAST_SEED - 6, {"W": "0/0/0", "N": "100/0/0"}, id="7-runs"),
])
def test_script_batch_equals_vok_sim(page, vok_sim, runs, seed, mixes):
    page.open()
    # Exactly: the page folds the runs in seed order, as vok-sim does, whatever worker played them.
    assert page.batch(runs, seed, mixes) == vok_sim.batch_json(runs, seed, mixes)


def test_script_batch_without_a_seed_draws_one_and_names_it(page, vok_sim):
    page.open()
    drawn = page.batch(40)
    assert drawn == vok_sim.batch_json(40, drawn["first_seed"])
    assert page.batch(40)["first_seed"] != drawn["first_seed"], "two studies drew the same first seed"


def test_script_batch_plays_on_no_more_workers_than_its_threads(page, vok_sim):
    page.open(before=COUNT_STUDY_WORKERS)
    assert page.batch(300, 11, {"E": [10, 80, 5]}, threads=1) == vok_sim.batch_json(300, 11, {"E": "10/80/5"})
    assert page.js("return window.workersPlaying();") == 1
    # The page measured the cores once as it loaded, for its warm-up, and the study played on that.
    cores = study_cores(page)
    assert page.js("return window.probesAtRows;") == (cores["said"] if cores["said"] > 1 else 0)
    assert page.js("return window.workersMade;") == cores["usable"], "the page's warm-up started no worker a core"


def test_script_batch_without_threads_plays_on_every_core(page, vok_sim):
    # The library's default is the machine's cores, which the module must count as the browser does ...
    page.open(before=COUNT_STUDY_WORKERS)
    measured, measures = [], 0
    for seed in (11, 12, 13, 14):
        assert page.batch(300, seed) == vok_sim.batch_json(300, seed)
        # ... but no more than the browser really runs at once, which the page measures and names:
        # again after a study while it is fewer than the browser says (three times at most),
        # keeping the most for the next study.
        cores = study_cores(page)
        assert 1 <= cores["usable"] <= cores["said"] == page.js("return navigator.hardwareConcurrency;")
        assert cores["usable"] <= MACHINE_CORES, f"more workers than this machine has cores: {cores}"
        assert page.js("return window.workersMade;") == cores["usable"]
        assert page.js("return window.workersPlaying();") == cores["usable"]
        measures_before, measures = measures, page.js("return window.probesAtRows;") / cores["said"]
        # The first study plays on the measure the page made as it loaded, for its warm-up.
        should_measure = not measured or (measured[-1] < cores["said"] and measures_before < 3)
        assert measures == measures_before + should_measure, f"measures after {measured}: {measures}"
        measured.append(cores["usable"])
    assert measured == sorted(measured), f"a later measure lost cores: {measured}"


def test_a_browser_that_says_more_cores_is_measured_again_three_times_at_most(page, vok_sim):
    # As WebKit says 4 on 2 cores: the cores are measured again after each study, until three
    # measures have been made, each for the study after it.
    said = MACHINE_CORES + 3
    page.open(before=COUNT_STUDY_WORKERS + "Object.defineProperty(navigator, 'hardwareConcurrency', {get: () => arguments[0]});",
              before_args=[said])
    for studies, seed in enumerate((21, 22, 23, 24), start=1):
        assert page.batch(200, seed, threads=said) == vok_sim.batch_json(200, seed)
        cores = study_cores(page)
        assert cores["said"] == said and cores["usable"] <= MACHINE_CORES, cores
        assert page.js("return window.probesAtRows;") == said * min(studies, 3)


# Probe workers on a machine that changes between measures: at the k-th measure of the cores it
# has arguments[0][k] free cores, on which n probe workers at once each run (and count) for
# min(1, cores / n) of the time. The page's other workers are real.
FAKE_MACHINE = """
const [coresByMeasure, said] = arguments;
const answerAfter = arguments[3] || 0;  // ms a measure takes, beyond the counting itself
Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => said });
let made = 0;
const asked = [];  // the probes asked to count at once: the page asks them all in one go
class Probe {
  constructor() { this.measure = Math.floor(made++ / said); }
  postMessage({ from, until }) {
    if (asked.length === 0) setTimeout(() => this.answer(asked.splice(0), until - from), answerAfter);
    asked.push(this);
  }
  answer(together, milliseconds) {
    for (const probe of together) {
      const cores = coresByMeasure[Math.min(probe.measure, coresByMeasure.length - 1)];
      const ran = milliseconds * Math.min(1, cores / together.length);
      probe.onmessage({ data: { loops: Math.round(1000 * ran), ran } });
    }
  }
  terminate() {}
}
const Real = window.Worker;
window.Worker = function (url, ...rest) {
  return String(url).includes('cores_probe') ? new Probe() : new Real(url, ...rest);
};
"""


# A slow measure too: the one made after a study must be over before the next study plays on it.
@pytest.mark.parametrize("answer_after", [0, 300])
def test_the_most_cores_any_measure_saw_are_kept(page, vok_sim, answer_after):
    page.open(before=FAKE_MACHINE + COUNT_STUDY_WORKERS, before_args=[[2, 1, 3], 4, 0, answer_after])
    for seed, usable in ((31, 2), (32, 2), (33, 3), (34, 3)):
        assert page.batch(200, seed, threads=4) == vok_sim.batch_json(200, seed)
        assert study_cores(page) == {"said": 4, "usable": usable}
        assert page.js("return window.workersMade;") == usable


# Study workers after the first arguments[2] are handed a module they cannot instantiate (it
# imports what no worker has), as a browser out of memory for one more instance refuses it.
# Before FAKE_MACHINE, whose stand-in for Worker makes the real ones of what it finds.
REFUSED_INSTANCES = """
const startable = arguments[2];
const unmakeable = new WebAssembly.Module(new Uint8Array(
  [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 2, 7, 1, 1, 120, 1, 121, 0, 0]));
let studyWorkers = 0;
const Given = window.Worker;
window.Worker = class extends Given {
  constructor(url, ...rest) {
    super(url, ...rest);
    this.refused = String(url).includes('study_worker') && ++studyWorkers > startable;
  }
  postMessage(message, ...rest) {
    return super.postMessage(this.refused && message instanceof WebAssembly.Module ? unmakeable : message, ...rest);
  }
};
"""


def test_a_study_plays_on_the_workers_the_browser_could_start(page, vok_sim):
    # Four cores, of which the browser gives one instance: the study plays there, and says so.
    page.open(before=COUNT_STUDY_WORKERS + REFUSED_INSTANCES + FAKE_MACHINE, before_args=[[4], 4, 1])
    assert page.batch(200, 41, threads=4) == vok_sim.batch_json(200, 41)
    assert page.js("return window.workersPlaying();") == 1


def test_a_study_with_no_worker_startable_fails_naming_why(page):
    page.open(before=REFUSED_INSTANCES + FAKE_MACHINE, before_args=[[2], 2, 0])
    with pytest.raises(page_driver.PageError, match="a study worker failed"):
        page.batch(50, 1)
    # and the page is not left playing: the next study is refused for the same reason, not hung
    with pytest.raises(page_driver.PageError, match="a study worker failed"):
        page.batch(50, 1)


# Every compile and every instantiation from bytes of a WebAssembly module, in the page itself.
COUNT_COMPILES = """
window.compiles = [];
for (const name of ['compile', 'compileStreaming', 'instantiateStreaming']) {
  const given = WebAssembly[name];
  WebAssembly[name] = (...args) => { window.compiles.push(name); return given.apply(WebAssembly, args); };
}
const instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = (source, ...rest) => {
  if (!(source instanceof WebAssembly.Module)) window.compiles.push('instantiate');
  return instantiate.call(WebAssembly, source, ...rest);
};
"""


def test_the_page_compiles_its_module_once_for_itself_and_every_worker(page, vok_sim):
    page.open(before=COUNT_STUDY_WORKERS + COUNT_COMPILES + FAKE_MACHINE, before_args=[[2], 2])
    assert page.batch(100, 7, threads=2) == vok_sim.batch_json(100, 7)
    assert page.js("return window.workersMade;") == 2
    assert page.js("return window.compiles;") == ["compileStreaming"]


# The server answers 404 for the module, as one whose copy of the site lost it would.
MODULE_MISSING = """
const fetched = window.fetch;
window.fetch = (url, ...rest) =>
  String(url).endsWith('.wasm') ? Promise.resolve(new Response('gone', { status: 404 })) : fetched(url, ...rest);
"""


def test_a_page_whose_module_does_not_load_says_so_and_is_not_left_waiting(page):
    page.open(before=MODULE_MISSING, ready=False)
    outcome = page.call("const waited = new Promise((resolve) => setTimeout(() => resolve('not ready in 20 s'), 20000));"
                        "return Promise.race([window.vokSim.ready.then(() => 'ready', (error) => error.message), waited]);")
    assert "vok_sim_web.wasm answered 404" in outcome
    assert page.text("status") == "The simulator is not available."
    assert "vok_sim_web.wasm answered 404" in page.text("error")
    page.js("window.vokErrors.length = 0;")  # read: they must not fail the test
    page.browser.console_errors()


def test_a_left_page_keeps_no_study_worker(page, vok_sim):
    page.open(before=COUNT_STUDY_WORKERS + """
const Counted = window.Worker;
window.workersEnded = 0;
window.Worker = class extends Counted {
  terminate() { window.workersEnded += String(this.url).includes('study_worker'); return super.terminate(); }
  constructor(url, ...rest) { super(url, ...rest); this.url = url; }
};""" + FAKE_MACHINE, before_args=[[2], 2])
    assert page.batch(100, 5, threads=2) == vok_sim.batch_json(100, 5)
    started = page.js("return window.workersMade;")
    page.js("window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: true}));")
    assert page.js("return window.workersEnded;") == started
    # Back on the page, the next study starts its workers again.
    assert page.batch(100, 6, threads=2) == vok_sim.batch_json(100, 6)
    assert page.js("return window.workersMade;") == 2 * started == 4


# A probe worker with a clock of its own: it moves `tick` ms at a time, as a browser rounds it
# (the ticks' values differing in their last bits), and stops for `pause` ms at 20 and at 40 ms
# in, as when the system gives the core to another thread. The probe counts from 0 to 60 ms.
PROBE_ON_A_CLOCK = """
const [tick, pause] = arguments;
const probe = new URL('cores_probe.js', location.href).href;
const script = `
  let t = 0;
  const pauses = [20, 40];
  Object.defineProperty(performance, 'timeOrigin', { value: 0 });
  performance.now = () => {
    t += 0.002;
    if (pauses.length && t >= pauses[0]) {
      pauses.shift();
      t += ${pause};
    }
    return Math.floor(t / ${tick}) * ${tick};
  };
  importScripts('${probe}');`;
const worker = new Worker(URL.createObjectURL(new Blob([script], { type: 'text/javascript' })));
try {
  return await new Promise((resolve, reject) => {
    worker.onmessage = (event) => resolve(event.data);
    worker.onerror = (event) => reject(new Error(event.message || 'the probe failed'));
    worker.postMessage({ from: 0, until: 60 });
  });
} finally {
  worker.terminate();
}
"""


@pytest.mark.parametrize("tick, pause", [(0.1, 4), (1, 4), (1, 9)])
def test_a_probe_worker_counts_the_time_it_ran_and_not_its_pauses(page, tick, pause):
    page.open()
    count = page.call(PROBE_ON_A_CLOCK, tick, pause)
    assert count["loops"] > 0
    assert abs(count["ran"] - (60 - 2 * pause)) <= 2 * tick, count


# A machine as its scheduler shares it: `cores` cores, `load` other busy threads, every thread an
# equal share. n probe workers then count T(n) = n while n + load <= cores, else cores * n / (n + load),
# and T(n) is also the cores they run on at once. A list of loads is the load at each count in
# turn, the one worker alone first: other work that comes and goes during the probe.
MODEL_SPEED_UP = """
const [said, cores, load] = arguments;
const loads = Array.isArray(load) ? load : [load];
let count = 0;
const counted = (n) => {
  const others = loads[Math.min(count++, loads.length - 1)];
  return n + others <= cores ? n : cores * n / (n + others);
};
const { usableOf } = await import('./usable_cores.js');
const alone = counted(1);
return await usableOf(said, async (n) => {
  const together = counted(n);
  return { speedUp: together / alone, cores: together };
});
"""


@pytest.mark.parametrize("said, cores, load, usable", [
    (4, 2, 0, 2),    # WebKit on a quiet 2-core machine
    (2, 2, 0, 2), (4, 4, 0, 4), (6, 6, 0, 6), (16, 16, 0, 16),
    (4, 3, 0, 3), (8, 5, 0, 5),
    (4, 2, 4, 1), (4, 2, 6, 1),  # busy with other work, as beside a build: what is left of the cores
    (4, 2, 1, 1),    # a little busy: fewer, never more
    (8, 8, 2, 6),    # busy on a larger machine: what the other work leaves
    # Work that ends during the probe, so that one worker alone met more of it than n did later:
    # their counts alone would give 3 and 4 workers on 2 cores.
    (4, 2, [6, 1, 0], 2), (4, 2, [4, 2, 1, 0], 1),
    (16, 12, 0, 8),  # past 8 the probes double, so a browser's lie there costs a few cores
])
def test_usable_cores_are_those_that_keep_their_speed(page, said, cores, load, usable):
    page.open()
    assert page.call(MODEL_SPEED_UP, said, cores, load) == usable


def study_status(page):
    """The panel's status once its study is over: "done: ...", "failed" or "cancelled"."""
    return page.call(
        "const end = performance.now() + 60000;"
        "const status = () => document.getElementById('study-status').textContent;"
        "while (!/^(done|failed|cancelled)/.test(status()) && performance.now() < end)"
        "  await new Promise((resolve) => setTimeout(resolve, 20));"
        "return status();")


def test_study_panel_shows_the_summary_of_its_runs(page, vok_sim):
    page.open("W=60/20/13&N=0/0/0")  # the panel studies the editors' mixes
    for field, value in (("study-runs", "300"), ("study-seed", "42")):
        page.fill(field, value)
    page.click("study-start")
    status = study_status(page)
    assert status.startswith("done"), f"the study ended {status!r}: {page.text('study-error')}"
    # The command line's table, in the command line's formats.
    expected = vok_sim._output(["batch", "--runs", "300", "--seed", "42", "--mix", "W=60/20/13", "--mix", "N=0/0/0"])
    assert page.text("study-text") == expected.decode()
    assert page.js("return document.querySelectorAll('#study-plot svg svg').length;") > 0


def test_study_panel_gives_a_squashed_row_scales_of_its_own(page):
    # W nearly all straight beside S nearly all turning: one range for the catch-up means
    # would squash S's, E's and N's into a bar; the capacities still share theirs.
    page.open("W=80/10/7&S=20/60/10")
    for field, value in (("study-runs", "2000"), ("study-seed", "1")):
        page.fill(field, value)
    page.click("study-start")
    assert study_status(page).startswith("done")
    captions = page.js("return Array.from(document.querySelectorAll('#study-plot svg text'),"
                       " (caption) => caption.textContent).filter((text) => text.endsWith(')'));")
    own = [caption.split(" ")[0] for caption in captions if caption.endswith("; own scale)")]
    assert {"W_catch_up_mean", "S_catch_up_mean", "E_catch_up_mean", "N_catch_up_mean"} <= set(own), captions
    assert not [name for name in own if name.endswith("capacity")], captions


@pytest.mark.parametrize("runs, seed, named", [
    ("ten", "1", "runs"),
    ("10", "4294967290", "seed"),
    ("10", "-1", "seed"),
])
def test_study_panel_names_a_bad_field_in_one_line(page, runs, seed, named):
    page.open()
    page.js("document.getElementById('study-runs').value = arguments[0];"
            "document.getElementById('study-seed').value = arguments[1];", runs, seed)
    page.click("study-start")
    line = page.text("study-error")
    assert line.startswith(named + ":") and "\n" not in line, f"not one line naming {named}: {line!r}"
    assert page.js("return document.getElementById('study-start').disabled;") is False


def test_study_panel_without_a_first_seed_plays_one_drawn_at_random(page, vok_sim):
    page.open()
    page.js("document.getElementById('study-runs').value = '25'; document.getElementById('study-seed').value = '';")
    page.click("study-start")
    assert study_status(page).startswith("done")
    about = page.text("study-text").split("\n")[0]
    first = int(about.split("seeds ")[1].split(" ")[0])
    assert about.startswith(f"25 runs, seeds {first} to {first + 24}"), about
