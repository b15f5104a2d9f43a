"""Studies in the page (many runs played by Web Workers) against `vok-sim batch --json`."""

import pytest
from selenium.webdriver.common.by import By

LAST_SEED = 4294967295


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
    page.js("window.workersMade = 0; const Made = window.Worker;"
            "window.Worker = class extends Made { constructor(...rest) { super(...rest); window.workersMade += 1; } };")
    assert page.batch(300, 11, {"E": [10, 80, 5]}, threads=1) == vok_sim.batch_json(300, 11, {"E": "10/80/5"})
    assert page.js("return window.workersMade;") == 1


def test_script_batch_without_threads_plays_on_every_core(page, vok_sim):
    # The library's default is the machine's cores, which the module must count as the browser does.
    page.open()
    page.js("window.workersMade = 0; const Made = window.Worker;"
            "window.Worker = class extends Made { constructor(...rest) { super(...rest); window.workersMade += 1; } };")
    assert page.batch(300, 11) == vok_sim.batch_json(300, 11)
    assert page.js("return window.workersMade;") == page.js("return navigator.hardwareConcurrency;")


def shown(value):
    """A summary value as the panel prints it, for comparing: "-" for none, else 6 digits."""
    return "-" if value is None else float(f"{value:.6g}")


def read_cell(text):
    return "-" if text == "-" else float(text)


def study_status(page):
    """The panel's status once its study is over: "done: ...", "failed" or "cancelled"."""
    return page.call(
        "const end = performance.now() + 60000;"
        "const status = () => document.getElementById('batch-status').textContent;"
        "while (!/^(done|failed|cancelled)/.test(status()) && performance.now() < end)"
        "  await new Promise((resolve) => setTimeout(resolve, 20));"
        "return status();")


def test_study_panel_shows_the_summary_of_its_runs(page, vok_sim):
    mixes = {"W": "60/20/13", "N": "0/0/0"}
    page.open("W=60/20/13&N=0/0/0")  # the panel studies the editors' mixes
    for field, value in (("batch-runs", "300"), ("batch-seed", "42")):
        box = page.browser.find_element(By.ID, field)
        box.clear()
        box.send_keys(value)
    page.click("batch-start")
    status = study_status(page)
    assert status.startswith("done"), f"the study ended {status!r}: {page.text('batch-error')}"

    native = vok_sim.batch_json(300, 42, mixes)
    about = page.js("return document.querySelector('#batch-summary p').textContent;")
    assert about.startswith("300 runs, seeds 42 to 341") and "W=60/20/13" in about and "N=0/0/0" in about
    rows = page.js("return Array.from(document.querySelectorAll('#batch-summary tbody tr'),"
                   " (row) => Array.from(row.cells, (cell) => cell.textContent));")
    table = {row[0]: row[1:] for row in rows}
    assert sorted(table) == sorted(native["figures"])
    for name, figure in native["figures"].items():
        *values, ci = table[name]
        low, high = figure["ci95"]
        page_values = [read_cell(text) for text in values] + \
            (["-"] if ci == "-" else [read_cell(part) for part in ci.split(" to ")])
        expected = [shown(figure[key]) for key in ("mean", "sd", "min", "max")] + \
            (["-"] if low is None and high is None else [shown(low), shown(high)])
        assert page_values == expected, f"{name}: the panel shows {table[name]}, vok-sim has {figure}"
    assert page.js("return document.getElementById('batch-histograms').children.length;") > 0


def test_study_panel_gives_a_squashed_row_scales_of_its_own(page):
    # W nearly all straight beside S nearly all turning: one range for the catch-up means
    # would squash S's, E's and N's into a bar; the capacities still share theirs.
    page.open("W=80/10/7&S=20/60/10")
    for field, value in (("batch-runs", "2000"), ("batch-seed", "1")):
        box = page.browser.find_element(By.ID, field)
        box.clear()
        box.send_keys(value)
    page.click("batch-start")
    assert study_status(page).startswith("done")
    captions = page.js("return Array.from(document.querySelectorAll('#batch-histograms figcaption'),"
                       " (caption) => caption.textContent);")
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
    page.js("document.getElementById('batch-runs').value = arguments[0];"
            "document.getElementById('batch-seed').value = arguments[1];", runs, seed)
    page.click("batch-start")
    line = page.text("batch-error")
    assert line.startswith(named + ":") and "\n" not in line, f"not one line naming {named}: {line!r}"
    assert page.js("return document.getElementById('batch-start').disabled;") is False


def test_study_panel_without_a_first_seed_plays_one_drawn_at_random(page, vok_sim):
    page.open()
    page.js("document.getElementById('batch-runs').value = '25'; document.getElementById('batch-seed').value = '';")
    page.click("batch-start")
    assert study_status(page).startswith("done")
    about = page.js("return document.querySelector('#batch-summary p').textContent;")
    first = int(about.split("seeds ")[1].split(" ")[0])
    assert about.startswith(f"25 runs, seeds {first} to {first + 24}"), about
