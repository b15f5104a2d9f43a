"""The page's design study against `vok-sim design`: the script API's object, the panel's table
and downloads byte for byte, its plot of the kind the module describes, bad factors refused in
one line naming the parameter, and the design in a link played again."""

import json
import pathlib
import tempfile

import pytest

from test_studies import cli, panel_link, saved, study_status

# A grid of two factors with a frontier and a combination the editor cannot make, and a Latin
# hypercube of three factors: the script's options, and the same design on the command line.
CASES = {
    "grid": ({"factors": {"W.straight": "40:80:20", "W.right": [0, 30]}, "runs": 60, "seed": 3,
              "limit": "W_fall_back<=5", "mixes": {"N": "10/80/5"}},
             ["design", "--factor", "W.straight=40:80:20", "--factor", "W.right=0,30", "--runs", "60", "--seed", "3",
              "--limit", "W_fall_back<=5", "--mix", "N=10/80/5"]),
    "hypercube": ({"factors": {"W.straight": "0:100:10", "N.right": "0:60:10", "E.exit": "0:40:5"}, "lhs": 9,
                   "runs": 25, "seed": 8},
                  ["design", "--factor", "W.straight=0:100:10", "--factor", "N.right=0:60:10", "--factor",
                   "E.exit=0:40:5", "--lhs", "9", "--runs", "25", "--seed", "8"]),
}

# The grid's fields as a user types them: the factors one a line.
GRID_FIELDS = {"factors": "W.straight=40:80:20\nW.right=0,30", "runs": "60", "seed": "3",
               "limit": "W_fall_back<=5", "mixes": "N=10/80/5"}


def play_design(page, fields, timeout=120):
    """The panel's design with these fields; the factors' lines set as a paste sets them (WebKit's
    driver types no line break into a box of lines). Returns the panel's status once it is over."""
    page.js("document.getElementById('study-kind-design').click();")
    fill_fields(page, fields)
    page.click("study-start")
    return study_status(page, timeout)


def fill_fields(page, fields):
    for key, value in fields.items():
        if key == "factors":
            page.js("const box = document.getElementById('study-factors'); box.focus(); box.value = arguments[0];"
                    "box.dispatchEvent(new Event('input', {bubbles: true}));", value)
        else:
            page.fill(f"study-{key}", value)


@pytest.mark.parametrize("case", list(CASES))
def test_script_design_equals_vok_sim(page, vok_sim, case):
    options, arguments = CASES[case]
    page.open()
    # The factors' order is the design's: built in the page from pairs, as a driver may sort a map's keys.
    pairs = list(options["factors"].items())
    got = page.call("return window.vokSim.design({...arguments[0], factors: Object.fromEntries(arguments[1])});",
                    options, pairs)
    assert got == json.loads(cli(vok_sim, [*arguments, "--json"]))


def test_panel_design_shows_and_saves_what_vok_sim_prints_and_writes(page, vok_sim):
    _, arguments = CASES["grid"]
    page.open()
    status = play_design(page, GRID_FIELDS)
    assert status.startswith("done: 60 runs at each of 5 points in "), f"{status}: {page.text('study-error')}"
    assert page.text("study-text") == cli(vok_sim, arguments).decode()
    name, data = saved(page, "study-save-json")
    assert name.endswith(".json") and bytes(data) == cli(vok_sim, [*arguments, "--json"])
    with tempfile.TemporaryDirectory(prefix="vok-csv-") as folder:
        target = pathlib.Path(folder) / "points.csv"
        cli(vok_sim, [*arguments, "--csv", str(target)])
        name, data = saved(page, "study-save-csv")
        assert name.endswith(".csv") and bytes(data) == target.read_bytes()
    name, data = saved(page, "study-save-svg")
    assert name.endswith(".svg") and bytes(data[:5]) == b"<?xml"
    name, data = saved(page, "study-save-png")
    assert name.endswith(".png") and bytes(data[:8]) == b"\x89PNG\r\n\x1a\n"


# The plot the module described for the page, kept from the reply that carries it.
KEEP_PLOT = """
const parse = JSON.parse;
JSON.parse = function (...args) {
  const value = parse.apply(this, args);
  if (value && typeof value === 'object' && value.drawing === 'design') window.plotReceived = value.plot;
  return value;
};
"""


def test_a_grids_plot_is_a_heatmap_per_figure_with_its_frontier_skipped_and_undecided_cells(page):
    page.open()
    page.js(KEEP_PLOT)
    status = play_design(page, {"factors": "W.straight=0:100:10\nW.right=0:40:20", "runs": "100", "seed": "1",
                                "limit": "W_fall_back<=5"})
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    spec = page.js("return window.plotReceived;")
    assert spec["kind"] == "heatmaps"
    maps = spec["heatmaps"]
    drawn = page.js("""
      const colours = arguments[0];
      return Array.from(document.querySelectorAll('#study-plot svg[data-figure]'), (map) => ({
        figure: map.dataset.figure,
        cells: Array.from(map.querySelectorAll('g[aria-label="rect"] rect'), (rect) => rect.getAttribute('fill')),
        frontier: map.querySelectorAll(`g[aria-label="line"] path[stroke="${colours.frontier}"], g[aria-label="line"][stroke="${colours.frontier}"] path`).length,
        rings: map.querySelectorAll('g[aria-label="dot"] circle').length,
      }));""", maps["colours"])
    assert [map["figure"] for map in drawn] == [map["figure"] for map in maps["maps"]]
    for shown, described in zip(drawn, maps["maps"]):
        fills = [maps["colours"]["skipped"] if cell["skipped"] else cell["colour"] or "white"
                 for cell in described["cells"]]
        assert shown["cells"] == fills, described["figure"]
        assert shown["frontier"] == 1, described["figure"]
        assert shown["rings"] == sum(cell["undecided"] for cell in described["cells"]), described["figure"]
    cells = maps["maps"][0]["cells"]
    assert any(cell["undecided"] for cell in cells) and any(cell["skipped"] for cell in cells), \
        "a case with undecided and skipped cells to draw"


@pytest.mark.parametrize("factors, named", [
    ("W.speed=0:10:5", "factors"),
    ("W.straight=30,20", "factors.W.straight"),
    ("W.straight=0:100:10\nW.straight=0:50:10", "factors"),
    ("W.straight", "factors"),
])
def test_the_panel_refuses_bad_factors_in_one_line_naming_the_parameter(page, factors, named):
    page.open()
    page.js("document.getElementById('study-kind-design').click();")
    fill_fields(page, {"factors": factors, "runs": "5"})
    page.click("study-start")  # the module refuses the options before the study begins
    line = page.text("study-error")
    assert line.startswith(named + ":") and "\n" not in line, line
    assert page.text("study-status") == ""
    assert page.js("return document.getElementById('study-start').disabled;") is False


def test_a_link_carries_the_design_and_plays_it_again(page, vok_sim):
    arguments = ["design", "--factor", "W.straight=0,50,100", "--factor", "N.right=0:60:30", "--runs", "20",
                 "--seed", "2", "--json"]
    page.open("study=design&factors=W.straight%3D0,50,100&factors=N.right%3D0:60:30&runs=20&seed=2")
    assert study_status(page).startswith("done"), page.text("study-error")
    expected = cli(vok_sim, arguments)
    assert bytes(saved(page, "study-save-json")[1]) == expected
    link = panel_link(page)
    query = link.split("?", 1)[1]
    assert "study=design" in query and "factors=W.straight%3D0%2C50%2C100" in query, query
    # Opened, it plays the same design: the mixes, left empty, went as the editors' but W's,
    # whose Straight share is a factor.
    page.open(query)
    assert study_status(page).startswith("done"), page.text("study-error")
    assert bytes(saved(page, "study-save-json")[1]) == expected
