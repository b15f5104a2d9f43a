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


def shown(value):
    """A summary value as the panel prints it, for comparing: "-" for none, else 6 digits."""
    return "-" if value is None else float(f"{value:.6g}")


def read_cell(text):
    return "-" if text == "-" else float(text)


def test_study_panel_shows_the_summary_of_its_runs(page, vok_sim):
    mixes = {"W": "60/20/13", "N": "0/0/0"}
    page.open("W=60/20/13&N=0/0/0")  # the panel studies the editors' mixes
    for field, value in (("batch-runs", "300"), ("batch-seed", "42")):
        box = page.browser.find_element(By.ID, field)
        box.clear()
        box.send_keys(value)
    page.click("batch-start")
    status = page.call(
        "const end = performance.now() + 60000;"
        "const status = () => document.getElementById('batch-status').textContent;"
        "while (!/^(done|failed|cancelled)/.test(status()) && performance.now() < end)"
        "  await new Promise((resolve) => setTimeout(resolve, 20));"
        "return status();")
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
