"""The study panel's histograms count what `vok-sim batch --csv` gives: for every drawn figure,
the catch-up means with their fractions above all, the runs in each bin (by the bin edges the
module sent the page) are counted here from the command's rows, and each bar the page shows
names its bin's edges and that count."""

import csv
import math
import re
import subprocess

import pytest

# Keeps the module's histograms as the page receives them, from the reply that carries them.
KEEP_HISTOGRAMS = """
const parse = JSON.parse;
JSON.parse = function (...args) {
  const value = parse.apply(this, args);
  if (value && typeof value === 'object' && value.histograms) window.histogramsReceived = value.histograms;
  return value;
};
"""

# The study panel's fields of runs and first seed, its Start button, status and error lines.
PANEL_SCRIPT = """
const panel = document.querySelector('#study-panel, #batch-panel');
const field = (end) => Array.from(panel.querySelectorAll('input')).find((input) => input.id.endsWith(end)).id;
return {
  runs: field('-runs'), seed: field('-seed'),
  start: Array.from(panel.querySelectorAll('button')).find((button) => /-start$/.test(button.id)).id,
  status: panel.querySelector('[aria-live]').id,
  error: panel.querySelector('[role=alert]').id,
};
"""

# Every chart of the panel: its figure's name and, per bar, the text of its <title>.
SHOWN_SCRIPT = """
return Array.from(document.querySelectorAll('#study-plot svg[data-figure]'), (chart) => ({
  name: chart.dataset.figure,
  bars: Array.from(chart.querySelectorAll('rect > title'), (title) => title.textContent),
}));
"""

NUMBER = r"(-?[0-9.]+(?:e[-+]?[0-9]+)?)"
MEAN_BAR = re.compile(rf"^{NUMBER} to {NUMBER}: (\d+) runs$")
COUNT_BAR = re.compile(rf"^{NUMBER}(?: ± {NUMBER})?: (\d+) runs$")


def csv_columns(vok_sim, folder, runs, seed, mixes):
    """The command's rows as {column: [value, ...]}, None for an empty field."""
    path = folder / "runs.csv"
    arguments = [vok_sim.path, "batch", "--runs", str(runs), "--seed", str(seed), "--csv", str(path)]
    for letter, mix in mixes.items():
        arguments += ["--mix", f"{letter}={mix}"]
    subprocess.run(arguments, capture_output=True, check=True)
    with open(path, newline="") as written:
        rows = list(csv.reader(written))
    header, rows = rows[0], rows[1:]
    assert len(rows) == runs
    return {name: [float(row[i]) if row[i] else None for row in rows] for i, name in enumerate(header)}


def counted_in_bins(values, bins):
    """Runs per bin [start + i width, start + (i + 1) width); one past the last is in the last."""
    counts = [0] * bins["count"]
    for value in values:
        if value is not None:
            counts[min(max(0, math.floor((value - bins["start"]) / bins["width"])), bins["count"] - 1)] += 1
    return counts


def close(shown, exact):
    """A number as the page prints it (six digits) against the exact one."""
    return math.isclose(shown, exact, rel_tol=1e-5, abs_tol=1e-9)


@pytest.mark.parametrize("runs, seed, mixes", [
    pytest.param(600, 11, {"W": "60/20/13", "E": "10/80/5"}, id="600-runs"),
    pytest.param(97, 4294967000, {"S": "90/5/3", "N": "20/60/10"}, id="97-runs-few-gaps"),
])
def test_the_panels_histograms_count_the_commands_rows(page, vok_sim, tmp_path, runs, seed, mixes):
    page.open("&".join(f"{letter}={mix}" for letter, mix in mixes.items()))
    page.js(KEEP_HISTOGRAMS)
    panel = page.js(PANEL_SCRIPT)
    page.js("document.getElementById(arguments[0]).value = arguments[1];"
            "document.getElementById(arguments[2]).value = arguments[3];",
            panel["runs"], str(runs), panel["seed"], str(seed))
    page.click(panel["start"])
    status = page.call(
        "const end = performance.now() + 60000;"
        "const status = () => document.getElementById(arguments[0]).textContent;"
        "while (!/^(done|failed|cancelled)/.test(status()) && performance.now() < end)"
        "  await new Promise((resolve) => setTimeout(resolve, 20));"
        "return status();", panel["status"])
    assert status.startswith("done"), f"the study ended {status!r}: {page.text(panel['error'])}"
    received = page.js("return window.histogramsReceived || null;")
    assert received, "the page received no histograms from the module"
    columns = csv_columns(vok_sim, tmp_path, runs, seed, mixes)

    sent = {figure["name"]: figure for row in received["rows"] for figure in row["figures"]}
    means = [name for name, figure in sent.items() if not figure["whole"]]
    assert means, "no figure with fractions was drawn"
    for name, figure in sent.items():
        expected = counted_in_bins(columns[name], figure["bins"])
        assert figure["runs"] == expected, f"{name}: the module's counts, bins {figure['bins']}"

    # The charts name each bar's bin and runs (a <title> a bar): they must be these.
    shown = page.js(SHOWN_SCRIPT)
    assert shown, "the panel drew no histograms"
    if shown:
        assert [chart["name"] for chart in shown] == list(sent), "a chart for every figure sent, in order"
        for chart in shown:
            figure = sent[chart["name"]]
            bins, whole = figure["bins"], figure["whole"]
            counts = counted_in_bins(columns[chart["name"]], bins)
            assert len(chart["bars"]) == sum(1 for count in counts if count), f"{chart['name']}: a bar per bin with runs"
            for title in chart["bars"]:
                found = (COUNT_BAR if whole else MEAN_BAR).match(title)
                assert found, f"{chart['name']}: a bar titled {title!r}"
                if whole:
                    centre = float(found.group(1))
                    i = round((centre - bins["start"]) / bins["width"] - 0.5)
                    assert close(centre, bins["start"] + (i + 0.5) * bins["width"]), f"{chart['name']}: {title!r}"
                else:
                    low, high = float(found.group(1)), float(found.group(2))
                    i = round((low - bins["start"]) / bins["width"])
                    assert close(low, bins["start"] + i * bins["width"]), f"{chart['name']}: {title!r}, bins {bins}"
                    assert close(high, bins["start"] + (i + 1) * bins["width"]), f"{chart['name']}: {title!r}"
                assert 0 <= i < bins["count"], f"{chart['name']}: {title!r} is no bin of {bins}"
                assert int(found.group(3)) == counts[i], f"{chart['name']}: {title!r}, counted {counts[i]}"


# The plot's texts top to bottom (lines of one text joined), and the colours of its bars.
PLOT_TEXTS_SCRIPT = """
const svg = document.querySelector('#study-plot svg');
return {texts: Array.from(svg.querySelectorAll(':scope > text'), (text) => text.textContent),
        captions: Array.from(svg.querySelectorAll(':scope > svg > text'), (text) => text.textContent),
        bars: Array.from(new Set(Array.from(svg.querySelectorAll('svg[data-figure] [fill]'),
                                            (bar) => bar.getAttribute('fill'))))};
"""


def test_the_histograms_say_what_the_desktops_say(page, vok_sim):
    # A squashed row: the key, the note of the rows on scales of their own and the captions.
    page.open()
    page.js(KEEP_HISTOGRAMS)
    page.js("document.getElementById('study-kind-batch').click();")
    page.fill("study-runs", "600")
    page.fill("study-seed", "3")
    page.fill("study-mixes", "W=80/10/7 S=20/60/10")
    page.click("study-start")
    status = page.call(
        "const end = performance.now() + 60000;"
        "const status = () => document.getElementById('study-status').textContent;"
        "while (!/^(done|failed|cancelled)/.test(status()) && performance.now() < end)"
        "  await new Promise((resolve) => setTimeout(resolve, 20));"
        "return status();")
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    received = page.js("return window.histogramsReceived || null;")
    shown = page.js(PLOT_TEXTS_SCRIPT)
    heading = vok_sim._output(["batch", "--runs", "600", "--seed", "3", "--mix", "W=80/10/7",
                               "--mix", "S=20/60/10"]).decode().splitlines()[0]
    assert received["title"] == f"How the figures of a batch's runs are spread: {heading}"
    assert "unless said below" in received["key"] and received["notes"][0].startswith("Each panel on a scale")
    # Wrapped to the plot's width, but word for word the module's, in its order.
    assert " ".join(shown["texts"]).split() == " ".join(
        [received["title"], received["key"], *received["notes"]]).split()
    assert shown["captions"] == [figure["caption"] for row in received["rows"] for figure in row["figures"]]
    assert any(caption.endswith("; own scale)") for caption in shown["captions"]), shown["captions"]
    assert received["colours"]["bars"] in shown["bars"], shown["bars"]
