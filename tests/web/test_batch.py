"""Studies in the page (many runs played by Web Workers) against `vok-sim batch --json`."""

import os

import pytest

LAST_SEED = 4294967295

# Counts the study's workers the page makes (not the short-lived ones that measure the cores).
COUNT_STUDY_WORKERS = """
window.workersMade = 0;
const Made = window.Worker;
window.Worker = class extends Made {
  constructor(url, ...rest) {
    super(url, ...rest);
    if (String(url).includes('study_worker')) window.workersMade += 1;
  }
};
"""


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
    page.open()
    page.js(COUNT_STUDY_WORKERS)
    assert page.batch(300, 11, {"E": [10, 80, 5]}, threads=1) == vok_sim.batch_json(300, 11, {"E": "10/80/5"})
    assert page.js("return window.workersMade;") == 1


def test_script_batch_without_threads_plays_on_every_core(page, vok_sim):
    # The library's default is the machine's cores, which the module must count as the browser does ...
    page.open()
    page.js(COUNT_STUDY_WORKERS)
    assert page.batch(300, 11) == vok_sim.batch_json(300, 11)
    # ... but no more than the browser really runs at once, which the page measures and names.
    cores = page.call("return (await window.vokSim.status()).study_cores;")
    assert 1 <= cores["usable"] <= cores["said"] == page.js("return navigator.hardwareConcurrency;")
    assert cores["usable"] <= os.cpu_count(), f"more workers than this machine has cores: {cores}"
    assert page.js("return window.workersMade;") == cores["usable"]


# A machine as its scheduler shares it: `cores` cores, `load` other busy threads, every thread an
# equal share. n probe workers then count T(n) = n while n + load <= cores, else cores * n / (n + load).
MODEL_SPEED_UP = """
const [said, cores, load] = arguments;
const counted = (n) => (n + load <= cores ? n : cores * n / (n + load));
const { usableOf } = await import('./usable_cores.js');
return await usableOf(said, async (n) => counted(n) / counted(1));
"""


@pytest.mark.parametrize("said, cores, load, usable", [
    (4, 2, 0, 2),    # WebKit on a quiet 2-core machine
    (2, 2, 0, 2), (4, 4, 0, 4), (6, 6, 0, 6), (16, 16, 0, 16),
    (4, 3, 0, 3), (8, 5, 0, 5),
    (4, 2, 4, 2), (4, 2, 6, 2),  # busy with other work, as beside a build: no more than the cores
    (4, 2, 1, 1),    # a little busy: fewer, never more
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
