"""The page's studies (batch, sweep, compare, plan) against `vok-sim`: the script API's objects,
the panel's downloads byte for byte, the study in a link, progress and cancelling."""

import json
import pathlib
import tempfile

import pytest

# One case per study: the script's options, and the same study on the command line.
CASES = {
    "sweep": ({"approach": "E", "straight": "10:90:20", "runs": 120, "seed": 5, "mixes": {"W": "60/20/13"}},
              ["sweep", "--approach", "E", "--straight", "10:90:20", "--runs", "120", "--seed", "5",
               "--mix", "W=60/20/13"]),
    "compare": ({"b": {"W": "60/20/13"}, "runs": 400, "seed": 1},
                ["compare", "--b", "W=60/20/13", "--runs", "400", "--seed", "1"]),
    # A plan of several rounds: the catch-up mean needs more runs than the pilot's.
    "plan": ({"figures": ["W_capacity", "W_catch_up_mean"], "relative": 1, "seed": 3, "pilot": 12},
             ["plan", "--figure", "W_capacity", "--figure", "W_catch_up_mean", "--relative", "1", "--seed", "3",
              "--pilot", "12"]),
    "batch": ({"runs": 700, "seed": 9, "mixes": {"N": "10/80/5"}},
              ["batch", "--runs", "700", "--seed", "9", "--mix", "N=10/80/5"]),
}

# The panel's fields for the same studies, as a user types them.
FIELDS = {
    "sweep": {"approach": "E", "straight": "10:90:20", "runs": "120", "seed": "5", "mixes": "W=60/20/13"},
    "compare": {"b": "W=60/20/13", "runs": "400", "seed": "1"},
    "plan": {"figures": "W_capacity W_catch_up_mean", "relative": "1", "seed": "3", "pilot": "12"},
    "batch": {"runs": "700", "seed": "9", "mixes": "N=10/80/5"},
}

# Captures what the panel saves: the file each download link hands over, with its name. Made
# once a page, since every install wraps the functions again. A PNG's SVG goes to a Blob of its
# own before the PNG does: only what a link downloads is the file saved.
CAPTURE_DOWNLOADS = """
window.savedNames = [];
window.savedFiles = [];
if (!window.downloadsCaptured) {
  window.downloadsCaptured = true;
  const blobs = new Map();
  const make = URL.createObjectURL.bind(URL);
  URL.createObjectURL = (blob) => {
    const url = make(blob);
    blobs.set(url, blob);
    return url;
  };
  HTMLAnchorElement.prototype.click = function () {
    window.savedNames.push(this.download);
    window.savedFiles.push(blobs.get(this.href));
  };
}
"""


def cli(vok_sim, arguments):
    return vok_sim._output(arguments)


@pytest.mark.parametrize("study", ["sweep", "compare", "plan"])
def test_script_study_equals_vok_sim(page, vok_sim, study):
    options, arguments = CASES[study]
    page.open()
    got = page.call(f"return window.vokSim.{study}(arguments[0]);", options)
    assert got == json.loads(cli(vok_sim, [*arguments, "--json"]))


# A seed whose p-values once came out an ulp apart in the page and on the command line, which
# the rounding of the printed p then showed: the t distribution is now computed with operations
# both round alike (test_numbers.py checks them over a wide grid).
def test_a_comparisons_p_values_equal_vok_sims_to_the_bit(page, vok_sim):
    options = {"b": {"W": "60/20/13", "N": "50/25/16"}, "runs": 200, "confidence": 0.9, "seed": 716804185}
    arguments = ["compare", "--b", "W=60/20/13,N=50/25/16", "--runs", "200", "--confidence", "0.9", "--seed",
                 "716804185", "--json"]
    page.open()
    assert page.call("return window.vokSim.compare(arguments[0]);", options) == json.loads(cli(vok_sim, arguments))


def run_panel_study(page, study, fields, timeout=120):
    """Chooses `study` in the panel, fills its fields, starts it; returns its status line."""
    page.js(f"document.getElementById('study-kind-{study}').click();")
    for key, value in fields.items():
        page.fill(f"study-{key.replace('_', '-')}", value)
    page.click("study-start")
    return study_status(page, timeout)


def study_status(page, timeout=120):
    """The panel's status once its study is over: "done: ...", "failed" or "cancelled"."""
    return page.call(
        f"const end = performance.now() + {timeout * 1000};"
        "const status = () => document.getElementById('study-status').textContent;"
        "while (!/^(done|failed|cancelled)/.test(status()) && performance.now() < end)"
        "  await new Promise((resolve) => setTimeout(resolve, 20));"
        "return status();")


def panel_link(page):
    """Presses the panel's Link; returns the link it shows."""
    page.click("study-link")
    return page.call("const end = performance.now() + 10000;"
                     "while (!document.getElementById('study-link-text').textContent && performance.now() < end)"
                     "  await new Promise((resolve) => setTimeout(resolve, 20));"
                     "return document.getElementById('study-link-text').textContent;")


def saved(page, button):
    """Presses a save button; returns the file's name and bytes."""
    page.js(CAPTURE_DOWNLOADS)
    page.click(button)
    return page.call(
        "const end = performance.now() + 30000;"
        "while (!window.savedFiles.length && performance.now() < end)"
        "  await new Promise((resolve) => setTimeout(resolve, 20));"
        "const blob = window.savedFiles[0];"
        "const bytes = new Uint8Array(await blob.arrayBuffer());"
        "return [window.savedNames[0], Array.from(bytes)];")


@pytest.mark.parametrize("study", ["batch", "sweep", "compare", "plan"])
def test_panel_study_saves_what_vok_sim_prints_and_writes(page, vok_sim, study):
    _, arguments = CASES[study]
    page.open()
    status = run_panel_study(page, study, FIELDS[study])
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    played = json.loads(cli(vok_sim, [*arguments, "--json"]))
    runs = {"sweep": "120 runs at each of 5 shares", "compare": "400 runs of each scenario"}.get(study)
    assert status.startswith(f"done: {runs or str(played['runs']) + ' runs'} in "), status
    if study != "plan":  # a plan's runs in all are not known before it ends
        assert page.js("const bar = document.getElementById('study-progress'); return bar.value === bar.max;")
    # The table is the command line's, and the JSON its --json line, byte for byte.
    assert page.text("study-text") == cli(vok_sim, arguments).decode()
    name, data = saved(page, "study-save-json")
    assert name.endswith(".json") and bytes(data) == cli(vok_sim, [*arguments, "--json"])
    if study != "plan":
        with tempfile.TemporaryDirectory(prefix="vok-csv-") as folder:
            target = pathlib.Path(folder) / "rows.csv"
            cli(vok_sim, [*arguments, "--csv", str(target)])
            name, data = saved(page, "study-save-csv")
            assert name.endswith(".csv") and bytes(data) == target.read_bytes()
    # The plot says what the module's plot says: its title is the first text of the SVG.
    title = page.js("return document.querySelector('#study-plot svg text').textContent;")
    assert title and not title.startswith("undefined"), title
    name, data = saved(page, "study-save-svg")
    assert name.endswith(".svg") and bytes(data[:5]) == b"<?xml"


def test_a_link_carries_the_study_and_plays_it(page, vok_sim):
    page.open("study=compare&b=W=60/20/13&runs=300&seed=1")
    assert study_status(page).startswith("done"), page.text("study-error")
    name, data = saved(page, "study-save-json")
    assert bytes(data) == cli(vok_sim, ["compare", "--b", "W=60/20/13", "--runs", "300", "--seed", "1", "--json"])
    # The panel's Link gives the same study back.
    link = panel_link(page)
    query = link.split("?", 1)[1]
    assert "study=compare" in query and "b=W%3D60/20/13" in query and "runs=300" in query and "seed=1" in query
    # Opened, it plays the same study: A, left empty, went as the editors' mixes.
    page.open(query)
    assert study_status(page).startswith("done"), page.text("study-error")
    assert bytes(saved(page, "study-save-json")[1]) == bytes(data)


def test_each_study_keeps_what_was_typed_in_its_own_fields(page, vok_sim):
    page.open()
    page.js("document.getElementById('study-kind-sweep').click();")
    for key, value in FIELDS["sweep"].items():
        page.fill(f"study-{key}", value)
    # The comparison plays without the sweep's fields, which it does not take.
    status = run_panel_study(page, "compare", FIELDS["compare"])
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    assert page.text("study-text") == cli(vok_sim, CASES["compare"][1]).decode()
    page.js("document.getElementById('study-kind-sweep').click();")
    assert page.js("return document.getElementById('study-approach').value;") == "E"


# A scenario B in a link: its approaches apart by commas, one B, as one --b; given again, a
# further B, as the command line's repeated --b.
@pytest.mark.parametrize("query, arguments", [
    ("b=W=60/20/13,N=50/25/16", ["--b", "W=60/20/13,N=50/25/16"]),
    ("b=W=60/20/13&b=N=50/25/16", ["--b", "W=60/20/13", "--b", "N=50/25/16"]),
])
def test_a_links_b_is_one_scenario_of_its_approaches_and_each_b_another(page, vok_sim, query, arguments):
    page.open(f"study=compare&{query}&runs=200&seed=1")
    assert study_status(page).startswith("done"), page.text("study-error")
    assert bytes(saved(page, "study-save-json")[1]) == cli(
        vok_sim, ["compare", *arguments, "--runs", "200", "--seed", "1", "--json"])


# The panel's B typed with a comma is one scenario; its figures and mixes may be apart by commas.
def test_the_panels_fields_go_to_the_library_as_its_text_readers_take_them(page, vok_sim):
    page.open()
    status = run_panel_study(page, "compare", {"b": "W=60/20/13,N=50/25/16", "runs": "200", "seed": "1"})
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    assert bytes(saved(page, "study-save-json")[1]) == cli(
        vok_sim, ["compare", "--b", "W=60/20/13,N=50/25/16", "--runs", "200", "--seed", "1", "--json"])
    status = run_panel_study(page, "plan", {"figures": "W_capacity,W_catch_up_mean", "relative": "1", "seed": "3",
                                            "pilot": "12", "mixes": "W=60/20/13, N=50/25/16"})
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    assert bytes(saved(page, "study-save-json")[1]) == cli(
        vok_sim, ["plan", "--figure", "W_capacity", "--figure", "W_catch_up_mean", "--relative", "1", "--seed", "3",
                  "--pilot", "12", "--mix", "W=60/20/13", "--mix", "N=50/25/16", "--json"])


@pytest.mark.parametrize("query, named", [
    ("study=sweep&approach=Q", "approach"),
    ("study=survey&runs=10", "study"),
    ("study=batch&runs=10&colour=red", "colour"),
])
def test_a_bad_study_link_is_one_line_at_the_top_and_nothing_runs(page, query, named):
    page.open(query)
    line = page.text("error")
    assert line.startswith(named + ":") and "\n" not in line, line
    assert page.text("study-status") == ""


def test_a_long_study_shows_progress_and_can_be_cancelled(page):
    page.open()
    page.js("document.getElementById('study-kind-sweep').click();")
    page.fill("study-approach", "W")
    page.fill("study-runs", "40000")
    page.fill("study-threads", "1")  # about 2 s, as on 15 workers 20,000 a share could end first
    page.click("study-start")
    progress = page.call(
        "const end = performance.now() + 60000;"
        "const bar = document.getElementById('study-progress');"
        "while (!(bar.value > 0) && performance.now() < end) await new Promise((r) => setTimeout(r, 20));"
        "return [bar.value, bar.max, document.getElementById('study-workers').textContent];")
    assert 0 < progress[0] < progress[1], progress
    assert "worker" in progress[2], progress
    # One study at a time: a study file is opened once this one is over.
    assert page.js("return document.getElementById('study-open').disabled;") is True
    page.click("study-cancel")
    assert study_status(page) == "cancelled"
    assert page.js("return document.getElementById('study-start').disabled;") is False
    assert page.js("return document.getElementById('study-open').disabled;") is False
