"""What the study panel's plots draw, read back from their SVG against `vok-sim`: the plan's
axes one per unit and its aims as its table prints them, the batch histograms' bands over each
mean's confidence interval, the sweep's bands one standard deviation either side of the mean.
Positions are read in each panel's own coordinates and turned into values by its axis' ticks."""

import json
import re

import pytest

from test_studies import run_panel_study

# Per Plot panel: its axes' ticks as [position, label], its marks by aria-label, with each
# element's points in the panel's coordinates.
PANELS_SCRIPT = """
const at = (element, x, y) => {
  const point = new DOMPoint(x, y).matrixTransform(element.getCTM());
  return [point.x, point.y];
};
const ticks = (panel, axis) => {
  const marks = panel.querySelectorAll(`g[aria-label="${axis}-axis tick"] path`);
  const labels = panel.querySelectorAll(`g[aria-label="${axis}-axis tick label"] text`);
  return Array.from(marks, (mark, i) => [at(mark, 0, 0)[axis === 'x' ? 0 : 1], labels[i].textContent]);
};
const numbers = (d) => Array.from(d.matchAll(/-?[0-9.]+(?:e[-+]?[0-9]+)?/g), (m) => Number(m[0]));
return Array.from(document.querySelectorAll('#study-plot svg[class^="plot-"]'), (panel) => ({
  figure: panel.closest('svg[data-figure]') ? panel.closest('svg[data-figure]').dataset.figure : null,
  x: ticks(panel, 'x'), y: ticks(panel, 'y'),
  xLabel: (panel.querySelector('g[aria-label="x-axis label"] text') || {}).textContent || null,
  bands: Array.from(panel.querySelectorAll('g[aria-label="rect"][fill-opacity] rect'), (rect) => {
    const x = Number(rect.getAttribute('x')), width = Number(rect.getAttribute('width'));
    return [at(rect, x, 0)[0], at(rect, x + width, 0)[0]];
  }),
  areas: Array.from(panel.querySelectorAll('g[aria-label="area"] path'), (path) => {
    const values = numbers(path.getAttribute('d'));
    const points = [];
    for (let i = 0; i + 1 < values.length; i += 2) points.push(at(path, values[i], values[i + 1]));
    return points;
  }),
  dots: Array.from(panel.querySelectorAll('g[aria-label="dot"] title'), (title) => title.textContent),
  texts: Array.from(panel.querySelectorAll('g[aria-label="text"] text'), (text) => text.textContent),
}));
"""


def tick_value(label):
    return float(label.replace("\u2212", "-").replace(",", ""))


class Axis:
    """A panel's axis: positions to values, linear through its first and last tick."""

    def __init__(self, ticks):
        assert len(ticks) >= 2, ticks
        (p0, v0), (p1, v1) = [(position, tick_value(label)) for position, label in (ticks[0], ticks[-1])]
        self.per_pixel = (v1 - v0) / (p1 - p0)
        self.p0, self.v0 = p0, v0
        self.values = sorted((v0, v1))

    def value(self, position):
        return self.v0 + (position - self.p0) * self.per_pixel

    def close(self, position, value, pixels=1.5):
        return abs(self.value(position) - value) <= pixels * abs(self.per_pixel)


def panels(page):
    return page.js(PANELS_SCRIPT)


def test_plan_plot_has_an_axis_per_unit_and_aims_as_its_table(page, vok_sim):
    figures = ["W_capacity", "S_capacity", "access_right", "access_up", "W_catch_up_mean"]
    page.open()
    status = run_panel_study(page, "plan", {"figures": " ".join(figures), "relative": "5", "seed": "3"})
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    units = {figure["name"]: figure["unit"] for figure in page.call("return window.vokSim.vocabulary();")["figures"]}
    drawn = panels(page)
    by_unit = {}
    for figure in figures:
        by_unit.setdefault(units[figure], []).append(figure)
    assert [(panel["xLabel"], [label for _, label in panel["y"]]) for panel in drawn] == [
        (f"distance from the mean, {unit} \u2192", names) for unit, names in by_unit.items()]
    # Each row's numbers: its aim as the table's target, to the digit.
    table = vok_sim._output(["plan", *[f"--figure={name}" for name in figures], "--relative", "5", "--seed", "3"])
    targets = {}
    for line in table.decode().splitlines():
        cells = line.split()
        if cells and cells[0] in figures:
            targets[cells[0]] = cells[4]
    aims = {}
    for panel in drawn:
        for (_, name), text in zip(panel["y"], panel["texts"]):
            aims[name] = re.search(r"; aim (\S+)$", text).group(1)
    assert aims == targets


def test_batch_plot_bands_span_each_means_confidence_interval(page, vok_sim):
    page.open()
    status = run_panel_study(page, "batch", {"runs": "300", "seed": "4"})
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    figures = json.loads(vok_sim._output(["batch", "--runs", "300", "--seed", "4", "--json"]))["figures"]
    checked = []
    for panel in panels(page):
        if not panel["figure"] or not panel["bands"] or len(panel["x"]) < 2:
            continue  # no interval, or an axis of one tick that gives no scale
        axis = Axis(panel["x"])
        (left, right), = panel["bands"]
        low, high = figures[panel["figure"]]["ci95"]
        assert axis.close(left, low) and axis.close(right, high), (
            f"{panel['figure']}: band {axis.value(left):.3f} to {axis.value(right):.3f}, interval {low:.3f} to {high:.3f}")
        checked.append(panel["figure"])
    assert len(checked) >= 8, checked


SWEEP = ["sweep", "--approach", "E", "--straight", "10:90:40", "--runs", "30", "--seed", "5"]


def test_sweep_plot_bands_span_one_standard_deviation_either_side_of_each_mean(page, vok_sim):
    page.open()
    status = run_panel_study(page, "sweep", {"approach": "E", "straight": "10:90:40", "runs": "30", "seed": "5"})
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    shares = json.loads(vok_sim._output([*SWEEP, "--json"]))["shares"]
    checked = 0
    for panel in panels(page):
        if not panel["areas"]:
            continue
        axis = Axis(panel["y"])
        series = [panel["dots"][i:i + len(shares)] for i in range(0, len(panel["dots"]), len(shares))]
        assert len(series) == len(panel["areas"]), panel["dots"]
        for titles, area in zip(series, panel["areas"]):
            # The figure whose means and deviations the dots name, share by share.
            shown = [re.search(r": (\S+) ± (\S+)$", title).groups() for title in titles]
            named = [name for name in shares[0]["figures"]
                     if all(shares[i]["figures"][name]["mean"] is not None and
                            (f"{shares[i]['figures'][name]['mean']:.2f}", f"{shares[i]['figures'][name]['sd']:.2f}")
                            == shown[i] for i in range(len(shares)))]
            assert named, titles
            edges = {}
            for x, y in area:
                edges.setdefault(round(x, 1), []).append(y)
            assert len(edges) == len(shares), area
            for (x, ys), share in zip(sorted(edges.items()), shares):
                mean, sd = share["figures"][named[0]]["mean"], share["figures"][named[0]]["sd"]
                for position, value in ((min(ys), mean + sd if axis.per_pixel < 0 else mean - sd),
                                        (max(ys), mean - sd if axis.per_pixel < 0 else mean + sd)):
                    if axis.values[0] < value < axis.values[1]:  # within the ticks: not cut at the axis' end
                        assert axis.close(position, value), (
                            f"{named[0]} at {share['mix']['straight']}%: band edge {axis.value(position):.3f}, "
                            f"mean {mean:.3f} ± sd {sd:.3f}")
                        checked += 1
    assert checked >= 12, checked


# Keeps the plot the module described for the page, from the reply that carries it.
KEEP_PLOT = """
const parse = JSON.parse;
JSON.parse = function (...args) {
  const value = parse.apply(this, args);
  if (value && typeof value === 'object' && value.plot) window.plotReceived = value.plot;
  return value;
};
"""


def test_compare_plot_colours_each_row_by_its_significance_as_the_module_gives_them(page, vok_sim):
    page.open()
    page.js(KEEP_PLOT)
    status = run_panel_study(page, "compare", {"b": "W=44/28/20", "runs": "400", "seed": "3"})
    assert status.startswith("done"), f"{status}: {page.text('study-error')}"
    colours = page.js("return window.plotReceived.colours;")
    figures = json.loads(vok_sim._output(["compare", "--b", "W=44/28/20", "--runs", "400", "--seed", "3", "--json"]))["figures"]
    strokes = page.js("""
      return Array.from(document.querySelectorAll('#study-plot svg[class^="plot-"]'), (panel) => [
        Array.from(panel.querySelectorAll('g[aria-label="y-axis tick label"] text'), (text) => text.textContent),
        Array.from(panel.querySelectorAll('g[aria-label="dot"] circle'), (dot) => dot.getAttribute('stroke'))]);""")
    shown = {name: stroke for names, dots in strokes for name, stroke in zip(names, dots)}
    assert len(shown) >= 4, strokes
    expected = {name: colours["significant" if figures[name]["significant"] else "not_significant"] for name in shown}
    assert shown == expected
    assert len(set(shown.values())) == 2, "both kinds of row, to check the colours of"
