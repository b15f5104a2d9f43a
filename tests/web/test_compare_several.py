"""A comparison of A and several scenarios B in the page against `vok-sim compare --b X --b Y`:
by script and in the panel (a B a line) its JSON, table and CSV byte for byte, its plot a lane
per pair in each figure's row as the module describes it, and its link and study file playing
the same again."""

import json
import pathlib
import urllib.parse

import pytest

from test_studies import cli, panel_link, run_panel_study, saved, study_status
from test_study_plots import KEEP_PLOT

# Two Bs, the first of two approaches: typed a B a line, a comma and a space apart within one.
FIELD = "W=60/20/13, N=50/25/16\nW=80/10/7"
ARGUMENTS = ["compare", "--b", "W=60/20/13,N=50/25/16", "--b", "W=80/10/7", "--runs", "300", "--seed", "7"]
FIELDS = {"runs": "300", "seed": "7"}


def fill_bs(page, text):
    """The field of Bs as a paste sets it: WebKit's driver types no line break into a box of lines."""
    page.js("const box = document.getElementById('study-b'); box.focus(); box.value = arguments[0];"
            "box.dispatchEvent(new Event('input', {bubbles: true}));", text)


def play_in_panel(page, text=FIELD):
    page.js("document.getElementById('study-kind-compare').click();")
    fill_bs(page, text)
    return run_panel_study(page, "compare", FIELDS)


@pytest.mark.parametrize("b", [
    [{"W": "60/20/13", "N": "50/25/16"}, {"W": "80/10/7"}],
    ["W=60/20/13,N=50/25/16", "W=80/10/7"],
], ids=["maps", "texts"])
def test_a_scripts_several_bs_are_vok_sims(page, vok_sim, b):
    page.open()
    got = page.call("return window.vokSim.compare(arguments[0]);", {"b": b, "runs": 300, "seed": 7})
    assert got == json.loads(cli(vok_sim, [*ARGUMENTS, "--json"]))


# The plot's panels as drawn: each one's texts (names, then the lanes' numbers) and dots in the
# order they were drawn, with each dot's height, stroke and fill; and the legend's entries.
DRAWN = """
const plot = document.querySelector('#study-plot svg');
return {
  legend: Array.from(plot.querySelectorAll(':scope > text'), (text) => Array.from(text.children, (span) =>
    [span.textContent.trim(), span.getAttribute('fill')])).filter((spans) => spans.length === 2 && spans[0][0] === '\\u25a0')
    .map(([mark, label]) => [label[0], mark[1]]),
  panels: Array.from(plot.querySelectorAll('svg[class^="plot-"]'), (panel) => ({
    texts: Array.from(panel.querySelectorAll('g[aria-label="text"] text'), (text) => text.textContent),
    dots: Array.from(panel.querySelectorAll('g[aria-label="dot"] circle'), (dot) =>
      [dot.getBoundingClientRect().top, dot.getAttribute('stroke'), dot.getAttribute('fill')]),
  })),
};
"""


@pytest.mark.parametrize("width", [1280, 390], ids=["wide", "phone"])
def test_the_panels_several_bs_save_what_vok_sim_prints_and_writes_and_draw_a_lane_a_pair(
        page, vok_sim, tmp_path, width):
    page.set_viewport(width, 900)
    page.open()
    page.js(KEEP_PLOT)
    status = play_in_panel(page)
    assert status.startswith("done: 300 runs of each of 3 scenarios in "), f"{status}: {page.text('study-error')}"
    assert page.text("study-text") == cli(vok_sim, ARGUMENTS).decode()
    name, data = saved(page, "study-save-json")
    expected = cli(vok_sim, [*ARGUMENTS, "--json"])
    assert name == "vok-sim-compare-seed-7.json" and bytes(data) == expected
    target = tmp_path / "rows.csv"
    cli(vok_sim, [*ARGUMENTS, "--csv", str(target)])
    assert bytes(saved(page, "study-save-csv")[1]) == target.read_bytes()

    # A lane per pair of each drawn figure, in the pair's colour, its dot filled where vok-sim
    # finds the difference stands after Holm's adjustment; the legend names the pairs.
    described = page.js("return window.plotReceived;")
    comparisons = json.loads(expected)["comparisons"]
    pairs = described["pairs"]
    assert [pair["name"] for pair in pairs] == ["B1 - A", "B2 - A", "B2 - B1"]
    assert [(c["a"], c["b"]) for c in comparisons] == [("A", "B1"), ("A", "B2"), ("B1", "B2")]
    drawn = page.js(DRAWN)
    assert drawn["legend"] == [[pair["name"], pair["colour"]] for pair in pairs]
    assert len(drawn["panels"]) == len(described["groups"]) >= 2
    lanes = 0
    for group, panel in zip(described["groups"], drawn["panels"]):
        expected_dots, texts = [], []
        for row in group["rows"]:
            assert len(row["lanes"]) == len(pairs), row
            for pair, lane in enumerate(row["lanes"]):
                if lane is None:
                    continue
                significant = comparisons[pair]["figures"][row["name"]]["significant"]
                assert lane["significant"] == significant, (row["name"], pair)
                colour = pairs[pair]["colour"]
                expected_dots.append([colour, colour if significant else described["colours"]["open"]])
                texts.append(lane["text"])
        assert [dot[1:] for dot in panel["dots"]] == expected_dots, group["unit"]
        assert panel["texts"] == [row["name"] for row in group["rows"]] + texts, group["unit"]
        # Every lane at a height of its own, row after row, top down.
        heights = [dot[0] for dot in panel["dots"]]
        assert all(b - a >= 10 for a, b in zip(heights, heights[1:])), heights
        lanes += len(expected_dots)
    assert lanes >= 3 * 8, lanes
    assert any(dot[2] == described["colours"]["open"] for panel in drawn["panels"] for dot in panel["dots"])
    assert any(dot[1] == dot[2] for panel in drawn["panels"] for dot in panel["dots"]), "both kinds of dot"


def test_the_link_and_the_study_file_carry_every_b(page, vok_sim, tmp_path):
    page.open()
    status = play_in_panel(page)
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    expected = cli(vok_sim, [*ARGUMENTS, "--json"])
    # The link names each B once, in order, as typed, and plays the same again.
    query = panel_link(page).split("?", 1)[1]
    assert urllib.parse.parse_qs(query)["b"] == ["W=60/20/13, N=50/25/16", "W=80/10/7"], query
    _, file_data = saved(page, "study-save-study")
    page.open(query)
    assert study_status(page).startswith("done"), page.text("study-error")
    assert bytes(saved(page, "study-save-json")[1]) == expected
    assert page.js("return document.getElementById('study-b').value;") == FIELD
    # The panel's file holds both Bs: vok-sim plays it the same, and so does the page, opened.
    path = pathlib.Path(tmp_path) / "page.study.json"
    path.write_bytes(bytes(file_data))
    assert json.loads(path.read_text())["b"] == [{"W": "60/20/13", "N": "50/25/16"}, {"W": "80/10/7"}]
    assert vok_sim._output(["study", str(path), "--json"]) == expected
    page.open()
    page.set_files("study-open", [path])
    assert study_status(page).startswith("done"), page.text("study-error")
    assert page.js("return document.getElementById('study-b').value;") == "W=60/20/13,N=50/25/16\nW=80/10/7"
    assert bytes(saved(page, "study-save-json")[1]) == expected


# A bad B among several is one line naming b, and nothing plays.
@pytest.mark.parametrize("text", ["W=60/20/13\nW=80/10", "W=60/20/13\n" + "\n".join(["W=80/10/7"] * 8)],
                         ids=["bad mix", "too many"])
def test_a_bad_b_among_several_is_one_line_naming_b(page, text):
    page.open()
    page.js("document.getElementById('study-kind-compare').click();")
    fill_bs(page, text)
    page.click("study-start")
    line = page.call("const end = performance.now() + 10000;"
                     "const line = () => document.getElementById('study-error').textContent;"
                     "while (!line() && performance.now() < end) await new Promise((r) => setTimeout(r, 20));"
                     "return line();")
    assert line.startswith("b") and "\n" not in line, line
    assert page.text("study-status") == ""
