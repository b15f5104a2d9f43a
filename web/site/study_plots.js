// The plots of a study, drawn with Observable Plot (bundled into the site as vendor/).
//
// What each plot shows, its titles, axis labels, units, keys, notes, colours, groups, ranges and
// the texts of its marks come from the module (web/study_plot_json.h, study/histogram_json.h), as
// the desktop's plots take them from the library; this file only lays them out, for the width
// the page gives them.
// Every plot is one SVG of stacked panels, so that it can be saved as it is shown (as SVG, or
// as PNG).

// What the module sends, as web/study_plot_json.h and study/histogram_json.h describe it.
/**
 * @typedef {{start: number, width: number, count: number}} Bins
 * @typedef {{name: string, caption: string, unit: string, whole: boolean, bins: Bins, runs: number[],
 *   titles: string[]}} HistogramFigure
 * @typedef {{shared: boolean, figures: HistogramFigure[]}} HistogramRow
 * @typedef {{title: string, key: string, notes: string[], runs_label: string,
 *   colours: {bars: string, mean: string, note: string}, rows: HistogramRow[]}} BatchPlotSpec
 * @typedef {{mean: number | null, ci95?: (number | null)[] | null}} FigureSummary
 * @typedef {{figures: Record<string, FigureSummary>}} BatchSummary  the batch's result
 * @typedef {{share: number, mean: number, sd: number, title: string}} SweepPoint
 * @typedef {{label: string, colour: string, points: SweepPoint[]}} SweepSeries
 * @typedef {{title: string, unit: string, range: [number, number], series: SweepSeries[]}} SweepPanel
 * @typedef {{title: string, x_label: string, band_note: string, colours: {note: string},
 *   panels: SweepPanel[]}} SweepPlotSpec
 * @typedef {{name: string, difference: number, low: number | null, high: number | null, significant: boolean,
 *   text: string}} CompareRow
 * @typedef {{unit: string, axis_label: string, reach: number, rows: CompareRow[]}} CompareGroup
 * @typedef {{title: string, key: string[], not_drawn: string, colours: {significant: string,
 *   not_significant: string, open: string, zero: string, note: string}, groups: CompareGroup[]}} ComparePlotSpec
 * @typedef {{difference: number, low: number | null, high: number | null, significant: boolean,
 *   text: string}} PairLane
 * @typedef {{name: string, lanes: (PairLane | null)[]}} PairsRow
 * @typedef {{unit: string, axis_label: string, reach: number, rows: PairsRow[]}} PairsGroup
 * @typedef {{title: string, key: string[], not_drawn: string, pairs: {name: string, colour: string}[],
 *   colours: {open: string, zero: string, note: string}, groups: PairsGroup[]}} PairsPlotSpec
 * @typedef {{name: string, mean: number | null, low: number | null, high: number | null, target: number,
 *   met: boolean, text: string}} PlanRow
 * @typedef {{unit: string, axis_label: string, reach: number, rows: PlanRow[]}} PlanGroup
 * @typedef {{title: string, key: string, colours: {met: string, not_met: string, aim: string},
 *   groups: PlanGroup[]}} PlanPlotSpec
 * @typedef {{x_label: string, band_note: string, panels: SweepPanel[]}} DesignBands
 * @typedef {{x: number, y: number, skipped: boolean, mean: number | null, ci95: (number | null)[],
 *   colour: string | null, undecided: boolean, text: string}} HeatCell
 * @typedef {{figure: string, title: string, low: number, high: number, limited: boolean,
 *   cells: HeatCell[]}} Heatmap
 * @typedef {{x_label: string, y_label: string, x_levels: number[], y_levels: number[], scale: string[],
 *   colours: {skipped: string, cross: string, frontier: string, undecided: string},
 *   frontier: {label: string, line: [number, number][]} | null, maps: Heatmap[]}} DesignHeatmaps
 * @typedef {{src: number | null, ci95: (number | null)[], significant: boolean, text: string}} EffectCell
 * @typedef {{figure: number, name: string, fit: string, cells: EffectCell[]}} EffectRow
 * @typedef {{factors: string[], reach: number, axis_label: string,
 *   colours: {significant: string, not_significant: string, open: string, zero: string},
 *   rows: EffectRow[]}} DesignEffects
 * @typedef {{title: string, key: string, notes: string[], colours: {note: string}} &
 *   ({kind: 'bands', bands: DesignBands} | {kind: 'heatmaps', heatmaps: DesignHeatmaps} |
 *    {kind: 'effects', effects: DesignEffects})} DesignPlotSpec
 */
// What a plot is stacked of, top to bottom (see stack()).
/**
 * @typedef {{text: string, bold?: boolean, colour?: string}} TextPart
 * @typedef {{panel: Element}} PanelPart
 * @typedef {{legend: {label: string, colour: string}[]}} LegendPart
 * @typedef {TextPart | PanelPart | LegendPart} Part
 * @typedef {(width: number) => Part[]} Parts
 */

const SVG = 'http://www.w3.org/2000/svg';
const FONT = '12px system-ui, sans-serif';
// A plot is drawn for the width of its box, a unit a CSS pixel, so its text keeps its size on
// every screen; narrower than MIN_WIDTH it is scaled down, wider than MAX_WIDTH it stays so.
const MIN_WIDTH = 280, MAX_WIDTH = 1000, UNPLACED_WIDTH = 760;
// Below this width a comparison's or a plan's rows carry their names and numbers above the
// marks, not beside them, which would leave the marks no room.
const NARROW = 560;
const PANEL_WIDTH = 240;  // the least width of a histogram: narrower, fewer go side by side
const TICK_GAP = 12;      // the least room between two tick labels of an axis

/**
 * @param {string} name
 * @param {Record<string, string | number>} [attributes]
 * @param {string} [text]
 */
function svgElement(name, attributes = {}, text) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== undefined) element.textContent = text;
  return element;
}

/** @type {CanvasRenderingContext2D | null} */
let ruler = null;
// How wide the text is in the plot's font, in CSS pixels.
/** @param {string} text */
function textWidth(text, bold = false) {
  ruler = ruler || document.createElement('canvas').getContext('2d');
  if (!ruler) return 8 * text.length;  // no canvas: about the font's average
  ruler.font = `${bold ? 'bold ' : ''}${FONT}`;
  return ruler.measureText(text).width;
}

// Lines of text no wider than `width`, its own line breaks kept; a single word wider than
// that gets a line of its own.
/**
 * @param {string} text
 * @param {number} width
 * @returns {string[]}
 */
function wrapped(text, width, bold = false) {
  const lines = [];
  for (const paragraph of String(text).split('\n')) {
    let line = '';
    for (const word of paragraph.split(' ')) {
      const longer = line ? `${line} ${word}` : word;
      if (line && textWidth(longer, bold) > width) {
        lines.push(line);
        line = word;
      } else {
        line = longer;
      }
    }
    if (line) lines.push(line);
  }
  return lines;
}

// One <text> of several lines (tspans), so that its text reads as one: each line but the
// last keeps the space it was broken at.
/**
 * @param {string[]} lines
 * @param {{x: number} & Record<string, string | number>} attributes
 */
function textLines(lines, attributes, lineHeight = 15) {
  const text = svgElement('text', attributes);
  lines.forEach((line, i) => {
    text.appendChild(svgElement('tspan', { x: attributes.x, dy: i === 0 ? 0 : lineHeight },
                                i + 1 < lines.length ? `${line} ` : line));
  });
  return text;
}

// Stacks texts and Plot's panels into `root`, top to bottom, for `width`. `parts` are {text,
// bold, colour}, {panel: SVG element} or {legend: [{label, colour}]}.
/**
 * @param {Element} root
 * @param {Part[]} parts
 * @param {number} width
 */
function stack(root, parts, width) {
  root.replaceChildren(svgElement('rect', { width: '100%', height: '100%', fill: 'white' }));
  let y = 8;
  for (const part of parts) {
    if ('panel' in part) {
      const panel = part.panel;
      panel.setAttribute('y', String(y));
      panel.setAttribute('x', '0');
      root.appendChild(panel);
      y += Number(panel.getAttribute('height')) + 10;
    } else if ('legend' in part) {
      // Entries side by side, on as many lines as the width needs.
      let x = 10;
      y += 16;
      for (const { label, colour } of part.legend) {
        const entry = textWidth(`\u25a0 ${label}`) + 4;
        if (x > 10 && x + entry > width - 10) {
          x = 10;
          y += 16;
        }
        // An entry wider than a line goes on lines of its own, beside its mark.
        const mark = textWidth('\u25a0 ') + 4;
        const lines = entry > width - 20 ? wrapped(label, width - 20 - mark) : [label];
        const line = svgElement('text', { x, y });
        line.appendChild(svgElement('tspan', { fill: colour, 'font-size': 14 }, '\u25a0 '));
        line.appendChild(svgElement('tspan', { fill: 'black' }, lines[0]));
        root.appendChild(line);
        for (const more of lines.slice(1)) {
          y += 18;  // the mark's larger font makes the first line taller than the rest
          root.appendChild(svgElement('text', { x: x + mark, y, fill: 'black' }, more));
        }
        x += (lines.length > 1 ? width : entry) + 20;
      }
      y += 14;
    } else {
      for (const line of wrapped(part.text, width - 20, part.bold)) {
        y += 16;
        root.appendChild(svgElement('text', {
          x: 10, y, 'font-weight': part.bold ? 'bold' : 'normal', fill: part.colour || 'black',
        }, line));
      }
      y += 4;
    }
  }
  root.setAttribute('width', String(width));
  root.setAttribute('height', String(y + 10));
  root.setAttribute('viewBox', `0 0 ${width} ${y + 10}`);
}

// The width a plot gets: its box's, where the page has placed the box.
function boxWidth() {
  const box = document.getElementById('study-plot');
  const width = box ? Math.floor(box.clientWidth) : 0;
  return width > 0 ? Math.min(MAX_WIDTH, Math.max(MIN_WIDTH, width)) : UNPLACED_WIDTH;
}

// The plots drawn, each with what draws it again for another width: when the box's width
// changes (a phone turned, a window resized), the plot is laid out again in the same element,
// which is also what is saved.
/** @type {WeakMap<Element, {parts: Parts, width: number}>} */
const drawings = new WeakMap();
/** @type {HTMLElement | null} */
let watchedBox = null;

function watchBox() {
  const box = document.getElementById('study-plot');
  if (!box || box === watchedBox || typeof ResizeObserver !== 'function') return;
  watchedBox = box;
  // Laid out again in the next frame: within the observer's call it would change the layout
  // that is being observed.
  let pending = false;
  new ResizeObserver(() => {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      relayout(box);
    });
  }).observe(box);
}

/** @param {HTMLElement} box */
function relayout(box) {
  const width = boxWidth();
  for (const svg of box.children) {
    const drawing = drawings.get(svg);
    if (drawing && drawing.width !== width) {
      drawing.width = width;
      stack(svg, drawing.parts(width), width);
    }
  }
}

// A plot: one SVG of stacked parts; `parts(width)` gives them for a width.
/**
 * @param {Parts} parts
 * @param {string} label
 * @returns {SVGSVGElement}
 */
function drawn(parts, label) {
  const root = /** @type {SVGSVGElement} */ (svgElement('svg', { xmlns: SVG, role: 'img', 'aria-label': label }));
  root.style.font = FONT;
  const width = boxWidth();
  stack(root, parts(width), width);
  drawings.set(root, { parts, width });
  watchBox();
  return root;
}

/** @param {Record<string, unknown>} options */
const plot = (options) => window.Plot.plot({ style: { font: FONT }, ...options });

// Ticks of [low, high] over `inner` pixels: `must` first (those inside, apart enough), then the
// scale's round ones, each where its label, as `format` writes it, leaves room for the others'
// and reaches at most `room` = [left, right] pixels past the axis's ends.
/**
 * @param {number} low
 * @param {number} high
 * @param {number} inner
 * @param {number[]} [must]
 * @param {(value: number) => string} [format]
 * @param {[number, number]} [room]
 * @returns {number[]}
 */
function ticksOf(low, high, inner, must = [], format = tickText, room = [Infinity, Infinity]) {
  /** @param {number} value */
  const at = (value) => ((value - low) / (high - low)) * inner;
  /** @param {number} value */
  const half = (value) => textWidth(format(value)) / 2;
  /** @type {number[]} */
  const chosen = [];
  /** @param {number} value */
  const add = (value) => {
    if (value >= low && value <= high && at(value) - half(value) >= -room[0] && at(value) + half(value) <= inner + room[1] &&
        chosen.every((other) => Math.abs(at(other) - at(value)) >= half(other) + half(value) + TICK_GAP)) {
      chosen.push(value);
    }
  };
  must.forEach(add);
  window.d3.ticks(low, high, Math.max(2, Math.floor(inner / 55))).forEach(add);
  return chosen.sort((a, b) => a - b);
}

// A tick's label with its thousands grouped, as Plot writes them: "3,400", "−1,800".
/** @param {number} x */
const grouped = (x) => window.d3.format(',')(x);

// A tick's label: four digits at most, a minus sign as Plot's own ticks have it.
/** @param {number} x */
const tickText = (x) => (x < 0 ? '\u2212' : '') + String(Number(Math.abs(x).toPrecision(4)));

// An axis label as Plot draws it where it fits in `inner` pixels; where not, null, and the
// label goes as a line of text under the panel.
/**
 * @param {string} label
 * @param {number} inner
 * @param {Part[]} parts
 * @returns {string | null}
 */
function axisLabel(label, inner, parts) {
  if (!label || textWidth(`${label} \u2192`) <= inner) return label || null;
  parts.push({ text: `${label} \u2192`, colour: '#333' });
  return null;
}

// A batch: a chart per counted figure, bars of runs per bin, the mean as a line and its
// confidence interval as a band; a row of figures that share their bins shares its ranges,
// and goes on as many lines as the width needs, each chart at least PANEL_WIDTH wide. Its
// texts and colours are the module's (study/batch_plot_texts.h); `summary` is the batch's
// result, with each figure's mean and confidence interval.
/**
 * @param {BatchPlotSpec} histograms
 * @param {BatchSummary} summary
 */
export function batchPlot(histograms, summary) {
  return drawn((width) => {
    /** @type {Part[]} */
    const parts = [{ text: histograms.title, bold: true }, { text: histograms.key },
                   ...histograms.notes.map((note) => ({ text: note, colour: histograms.colours.note }))];
    const most = Math.max(1, Math.floor(width / PANEL_WIDTH));
    for (const row of histograms.rows) {
      const domain = row.shared ? rowDomain(row) : null;
      const highest = row.shared ? Math.max(1, ...row.figures.flatMap((figure) => figure.runs)) : null;
      const lines = Math.ceil(row.figures.length / most);
      const each = Math.ceil(row.figures.length / lines);
      const panelWidth = Math.floor(width / each);
      for (let first = 0; first < row.figures.length; first += each) {
        const panels = row.figures.slice(first, first + each).map((figure) =>
          histogramPanel(figure, summary.figures[figure.name], histograms, domain, highest, panelWidth));
        parts.push({ panel: sideBySide(panels) });
      }
    }
    return parts;
  }, histograms.title);
}

/**
 * @param {Bins} bins
 * @returns {[number, number]}
 */
function binEdges(bins) {
  return [bins.start, bins.start + bins.count * bins.width];
}

/**
 * @param {HistogramRow} row
 * @returns {[number, number]}
 */
function rowDomain(row) {
  const edges = row.figures.map((figure) => binEdges(figure.bins));
  return [Math.min(...edges.map((e) => e[0])), Math.max(...edges.map((e) => e[1]))];
}

const HISTOGRAM_LEFT = 44, HISTOGRAM_RIGHT = 20;

/**
 * @param {HistogramFigure} figure
 * @param {FigureSummary | undefined} stats
 * @param {BatchPlotSpec} histograms
 * @param {[number, number] | null} domain
 * @param {number | null} most
 * @param {number} width
 */
function histogramPanel(figure, stats, histograms, domain, most, width) {
  const { bins } = figure;
  const { colours } = histograms;
  const data = figure.runs.map((runs, i) => ({
    x1: bins.start + i * bins.width, x2: bins.start + (i + 1) * bins.width, runs, title: figure.titles[i],
  })).filter((bin) => bin.runs > 0);
  const marks = [
    window.Plot.rectY(data, {
      x1: 'x1', x2: 'x2', y: 'runs', fill: colours.bars, inset: bins.count > 40 ? 0 : 0.5,
      title: 'title',
    }),
    window.Plot.ruleY([0]),
  ];
  if (stats && Array.isArray(stats.ci95) && stats.ci95[0] !== null) {
    /** @param {number[]} d */
    const low = (d) => d[0];
    /** @param {number[]} d */
    const high = (d) => d[1];
    marks.unshift(window.Plot.rectX([stats.ci95], { x1: low, x2: high, fill: colours.mean, fillOpacity: 0.2 }));
  }
  if (stats && stats.mean !== null) marks.push(window.Plot.ruleX([stats.mean], { stroke: colours.mean, strokeWidth: 1.5 }));
  const inner = width - HISTOGRAM_LEFT - HISTOGRAM_RIGHT;
  const x = domain || binEdges(bins);
  const chart = plot({
    width, height: 186, marginTop: 30, marginBottom: 40, marginLeft: HISTOGRAM_LEFT, marginRight: HISTOGRAM_RIGHT,
    x: { domain: x, label: figure.unit || null, labelOffset: 34, ticks: ticksOf(x[0], x[1], inner, [], grouped, [4, HISTOGRAM_RIGHT]),
         tickFormat: grouped },
    y: { domain: [0, most || Math.max(1, ...figure.runs)], label: histograms.runs_label, grid: true, ticks: 4 },
    marks,
  });
  return { chart, figure: figure.name, title: wrapped(figure.caption, width - HISTOGRAM_LEFT - 4) };
}

// Charts of one line, side by side in one SVG, each under its title (the same height for all,
// the longest title's).
/** @param {{chart: SVGSVGElement, figure: string, title: string[]}[]} panels */
function sideBySide(panels) {
  const row = svgElement('svg', { xmlns: SVG });
  const titleLines = Math.max(...panels.map((panel) => panel.title.length));
  const top = 15 * titleLines + 2;
  let x = 0, height = 0;
  for (const { chart, figure, title } of panels) {
    const width = Number(chart.getAttribute('width'));
    const group = svgElement('svg', { x, y: top, width, height: chart.getAttribute('height') || 0, 'data-figure': figure });
    group.appendChild(chart);
    row.appendChild(group);
    row.appendChild(textLines(title, { x: x + HISTOGRAM_LEFT, y: 12, 'font-size': 12 }));
    x += width;
    height = Math.max(height, Number(chart.getAttribute('height')) + top);
  }
  row.setAttribute('width', String(x));
  row.setAttribute('height', String(height));
  return row;
}

// A sweep: per panel, each series' mean against the share, in a band of one standard deviation.
/** @param {SweepPlotSpec} spec */
export function sweepPlot(spec) {
  return drawn((width) => [{ text: spec.title, bold: true }, ...bandParts(spec.panels, spec.x_label, width),
                           { text: spec.band_note, colour: spec.colours.note }], spec.title);
}

// The bands' panels (a sweep's, a one-factor design's) for `width`, each under its title, with
// its series' legend.
/**
 * @param {SweepPanel[]} panels
 * @param {string} xLabel
 * @param {number} width
 * @returns {Part[]}
 */
function bandParts(panels, xLabel, width) {
  /** @type {Part[]} */
  const parts = [];
  const left = 60, right = 20, inner = width - left - right;
  for (const panel of panels) {
    const marks = [];
    for (const series of panel.series) {
      const at = series.points;
      marks.push(window.Plot.areaY(at, {
        x: 'share', y1: (/** @type {SweepPoint} */ d) => Math.max(panel.range[0], d.mean - d.sd),
        y2: (/** @type {SweepPoint} */ d) => Math.min(panel.range[1], d.mean + d.sd),
        fill: series.colour, fillOpacity: 0.22,
      }));
      marks.push(window.Plot.lineY(at, { x: 'share', y: 'mean', stroke: series.colour, strokeWidth: 2 }));
      marks.push(window.Plot.dot(at, {
        x: 'share', y: 'mean', fill: series.colour, r: 2.5,
        title: 'title',
      }));
    }
    parts.push({ text: panel.title, bold: true });
    /** @type {Part[]} */
    const below = [];
    const label = axisLabel(xLabel, inner, below);
    parts.push({ panel: plot({
      width, height: 250, marginTop: 30, marginLeft: left, marginRight: right, marginBottom: label ? 44 : 26,
      x: { domain: [0, 100], label, labelAnchor: 'center', labelOffset: 34, ticks: ticksOf(0, 100, inner) },
      y: { domain: panel.range, label: panel.unit, grid: true },
      color: { type: 'identity' },
      marks,
    }) }, ...below);
    parts.push({ legend: panel.series });
  }
  return parts;
}

// Rows of named marks (a comparison's, a plan's): `marks` drawn on x over [low, high], the
// names at the left and each row's numbers (`text`, in its colour) at the right, margins as
// wide as the widest of `all` rows of the plot (so that its panels line up); on a narrow plot
// both above the row's marks instead.
/**
 * @template {{name: string, text: string}} Row
 * @param {Row[]} rows
 * @param {{width: number, all: {name: string, text: string}[], low: number, high: number, label: string,
 *   ticks: (inner: number) => number[], colour: (row: Row) => string, marks: unknown[]}} options
 * @param {Part[]} parts
 */
function rowsPanel(rows, { width, all, low, high, label, ticks, colour, marks }, parts) {
  const names = rows.map((row) => row.name);
  /** @param {Row} row */
  const spaced = (row) => `${row.name}  ${row.text}`;
  const nameWidth = Math.max(...all.map((row) => textWidth(row.name)));
  const textsWidth = Math.max(...all.map((row) => textWidth(row.text)));
  const wide = width >= NARROW && width - nameWidth - textsWidth - 40 >= 200;
  if (wide) {
    const left = Math.ceil(nameWidth) + 14, right = Math.ceil(textsWidth) + 30, inner = width - left - right;
    /** @type {Part[]} */
    const below = [];
    const shownLabel = axisLabel(label, inner, below);
    parts.push({ panel: plot({
      width, height: 50 + 26 * rows.length, marginLeft: left, marginRight: right, marginBottom: 40,
      x: { domain: [low, high], label: shownLabel, labelAnchor: 'center', ticks: ticks(inner), tickFormat: tickText },
      y: { domain: names, label: null },
      color: { type: 'identity' },
      marks: [...marks,
        window.Plot.text(rows, { x: high, y: 'name', text: 'text', textAnchor: 'start', dx: 16, fill: colour })],
    }) }, ...below);
    return;
  }
  const side = 22, inner = width - 2 * side;
  const twoLines = rows.some((row) => textWidth(spaced(row)) > inner);
  const rowHeight = twoLines ? 76 : 50;
  /** @type {Part[]} */
  const below = [];
  const shownLabel = axisLabel(label, inner, below);
  parts.push({ panel: plot({
    width, height: 50 + rowHeight * rows.length, marginLeft: side, marginRight: side, marginBottom: 40,
    x: { domain: [low, high], label: shownLabel, labelAnchor: 'center', ticks: ticks(inner), tickFormat: tickText },
    y: { domain: names, label: null, axis: null },
    color: { type: 'identity' },
    marks: [...marks, window.Plot.text(rows, {
      x: low, y: 'name', text: (/** @type {Row} */ row) => (twoLines ? `${row.name}\n${row.text}` : spaced(row)),
      textAnchor: 'start', lineAnchor: 'bottom', lineHeight: 1.3, dy: -9, fill: colour, stroke: 'white', strokeWidth: 3,
    })],
  }) }, ...below);
}

// A comparison: per unit, the mean difference B - A of each figure (dot) and its confidence
// interval (bar), significant ones in red, on one scale about zero; the numbers beside them.
/** @param {ComparePlotSpec} spec */
export function comparePlot(spec) {
  return drawn((width) => {
    /** @type {Part[]} */
    const parts = [{ text: spec.title, bold: true }, ...spec.key.map((line) => ({ text: line }))];
    const { colours } = spec;
    if (spec.not_drawn) parts.push({ text: spec.not_drawn, colour: colours.note });
    for (const group of spec.groups) {
      /** @param {CompareRow} d */
      const colour = (d) => (d.significant ? colours.significant : colours.not_significant);
      rowsPanel(group.rows, {
        width, all: spec.groups.flatMap((each) => each.rows), low: -group.reach, high: group.reach, label: group.axis_label, colour,
        ticks: (inner) => ticksOf(-group.reach, group.reach, inner, [0]),
        marks: [
          window.Plot.ruleX([0], { strokeDasharray: '3,3', stroke: colours.zero }),
          window.Plot.link(group.rows.filter((row) => row.low !== null),
                           { x1: 'low', x2: 'high', y1: 'name', y2: 'name', stroke: colour, strokeWidth: 2 }),
          window.Plot.dot(group.rows, { x: 'difference', y: 'name', r: 4, stroke: colour,
                                        fill: (/** @type {CompareRow} */ d) => (d.significant ? colours.significant : colours.open) }),
        ],
      }, parts);
    }
    return parts;
  }, spec.title);
}

// Several scenarios compared pair by pair: as a comparison, but each figure's row holds a lane
// per pair in the pair's colour, under a legend of the pairs; a dot filled where the difference
// stands after Holm's adjustment, open where not; each lane's numbers beside it, or, on a
// narrow plot, above its mark, with the figure's name above its lanes.
/** @param {PairsPlotSpec} spec */
export function pairsPlot(spec) {
  return drawn((width) => {
    /** @type {Part[]} */
    const parts = [{ text: spec.title, bold: true }, ...spec.key.map((line) => ({ text: line })),
                   { legend: spec.pairs.map(({ name, colour }) => ({ label: name, colour })) }];
    if (spec.not_drawn) parts.push({ text: spec.not_drawn, colour: spec.colours.note });
    const all = spec.groups.flatMap((group) => group.rows);
    for (const group of spec.groups) lanesPanel(group, spec, all, width, parts);
    return parts;
  }, spec.title);
}

// A lane's height, beside its numbers or under them, and on a narrow plot the line of the
// figure's name above its lanes, its foot that far above the lanes (clear of the first lane's
// numbers and their white edge in every engine's font).
const LANE_HEIGHT = 18, NARROW_LANE_HEIGHT = 30, NAME_HEIGHT = 28, NAME_FOOT = 13, ROW_GAP = 8;

// A group's rows of lanes on its scale about zero, at y positions of their own (a pixel a unit,
// top down): the names and lanes' numbers beside the marks, margins as wide as the widest of
// `all` rows of the plot, or on a narrow plot above them.
/**
 * @param {PairsGroup} group
 * @param {PairsPlotSpec} spec
 * @param {PairsRow[]} all
 * @param {number} width
 * @param {Part[]} parts
 */
function lanesPanel(group, spec, all, width, parts) {
  const { reach } = group;
  const { colours, pairs } = spec;
  const textsOf = (/** @type {PairsRow[]} */ rows) =>
    rows.flatMap((row) => row.lanes.flatMap((lane) => (lane ? [lane.text] : [])));
  const nameWidth = Math.max(...all.map((row) => textWidth(row.name)));
  const textsWidth = Math.max(0, ...textsOf(all).map((text) => textWidth(text)));
  const wide = width >= NARROW && width - nameWidth - textsWidth - 40 >= 200;
  const left = wide ? Math.ceil(nameWidth) + 14 : 22, right = wide ? Math.ceil(textsWidth) + 30 : 22;
  const inner = width - left - right;
  const laneHeight = wide ? LANE_HEIGHT : NARROW_LANE_HEIGHT, top = wide ? 0 : NAME_HEIGHT;
  const rowHeight = top + laneHeight * pairs.length + ROW_GAP;
  /** @type {{name: string, y: number}[]} */
  const names = [];
  /** @type {(PairLane & {y: number, colour: string})[]} */
  const lanes = [];
  group.rows.forEach((row, r) => {
    const y = r * rowHeight + ROW_GAP / 2;
    names.push({ name: row.name, y: wide ? y + (laneHeight * pairs.length) / 2 : y + NAME_HEIGHT - NAME_FOOT });
    row.lanes.forEach((lane, pair) => {
      if (lane) lanes.push({ ...lane, y: y + top + laneHeight * (pair + 0.5), colour: pairs[pair].colour });
    });
  });
  const height = rowHeight * group.rows.length;
  /** @type {Part[]} */
  const below = [];
  const shownLabel = axisLabel(group.axis_label, inner, below);
  /** @param {{colour: string}} d */
  const colour = (d) => d.colour;
  const laneText = wide ?
    window.Plot.text(lanes, { x: reach, y: 'y', text: 'text', textAnchor: 'start', dx: 16, fill: colour }) :
    window.Plot.text(lanes, { x: -reach, y: 'y', text: 'text', textAnchor: 'start', lineAnchor: 'bottom', dy: -7,
                              fill: colour, stroke: 'white', strokeWidth: 3 });
  const nameText = wide ?
    window.Plot.text(names, { x: -reach, y: 'y', text: 'name', textAnchor: 'end', dx: -10 }) :
    window.Plot.text(names, { x: -reach, y: 'y', text: 'name', textAnchor: 'start', lineAnchor: 'bottom', fontWeight: 'bold' });
  parts.push({ panel: plot({
    width, height: height + 50, marginTop: 10, marginLeft: left, marginRight: right, marginBottom: 40,
    x: { domain: [-reach, reach], label: shownLabel, labelAnchor: 'center', ticks: ticksOf(-reach, reach, inner, [0]),
         tickFormat: tickText },
    y: { domain: [height, 0], axis: null },
    color: { type: 'identity' },
    marks: [
      window.Plot.ruleX([0], { strokeDasharray: '3,3', stroke: colours.zero }),
      window.Plot.link(lanes.filter((lane) => lane.low !== null),
                       { x1: 'low', x2: 'high', y1: 'y', y2: 'y', stroke: colour, strokeWidth: 2 }),
      window.Plot.dot(lanes, { x: 'difference', y: 'y', r: 4, stroke: colour,
                               fill: (/** @type {PairLane & {colour: string}} */ d) => (d.significant ? d.colour : colours.open) }),
      nameText, laneText,
    ],
  }) }, ...below);
}

// A replication plan: each figure's mean and confidence interval after the runs played, and
// the half-width aimed at either side of the mean (ticks, on the axis too); green where the
// aim is met.
/** @param {PlanPlotSpec} spec */
export function planPlot(spec) {
  return drawn((width) => {
    /** @type {Part[]} */
    const parts = [{ text: spec.title, bold: true }, { text: spec.key }];
    const { colours } = spec;
    for (const group of spec.groups) {
      /** @param {PlanRow} d */
      const colour = (d) => (d.met ? colours.met : colours.not_met);
      const { reach } = group;
      const aims = group.rows.filter((row) => row.mean !== null).flatMap((row) => [-row.target, row.target]);
      // A row with an interval has a mean.
      const rows = group.rows.map((row) => ({ ...row, offset: 0,
                                              lowOffset: row.low === null || row.mean === null ? null : row.low - row.mean,
                                              highOffset: row.high === null || row.mean === null ? null : row.high - row.mean }));
      rowsPanel(rows, {
        width, all: spec.groups.flatMap((each) => each.rows), low: -reach, high: reach, label: group.axis_label, colour,
        ticks: (inner) => ticksOf(-reach, reach, inner, [0, ...aims]),
        marks: [
          window.Plot.link(rows.filter((row) => row.lowOffset !== null),
                           { x1: 'lowOffset', x2: 'highOffset', y1: 'name', y2: 'name', stroke: colour, strokeWidth: 2 }),
          window.Plot.tickX(rows, { x: (/** @type {PlanRow} */ d) => -d.target, y: 'name', stroke: colours.aim }),
          window.Plot.tickX(rows, { x: (/** @type {PlanRow} */ d) => d.target, y: 'name', stroke: colours.aim }),
          window.Plot.dot(rows, { x: 'offset', y: 'name', r: 4, fill: colour }),
        ],
      }, parts);
    }
    return parts;
  }, spec.title);
}

// A design: as the library describes its kind. One factor: its sweep's bands against the
// factor's levels; the grid of two: a heatmap per figure, with the frontier and the undecided
// points; more: each factor's effect on each figure with its interval.
/** @param {DesignPlotSpec} spec */
export function designPlot(spec) {
  return drawn((width) => {
    /** @type {Part[]} */
    const parts = [{ text: spec.title, bold: true }];
    if (spec.kind !== 'bands') parts.push({ text: spec.key });
    parts.push(...spec.notes.map((note) => ({ text: note, colour: spec.colours.note })));
    if (spec.kind === 'bands') {
      parts.push(...bandParts(spec.bands.panels, spec.bands.x_label, width));
      parts.push({ text: spec.key, colour: spec.colours.note });
    } else if (spec.kind === 'heatmaps') {
      parts.push(...heatmapParts(spec.heatmaps, width));
    } else {
      parts.push(...effectParts(spec.effects, width));
    }
    return parts;
  }, spec.title);
}

const HEAT_LEFT = 34, HEAT_RIGHT = 12, HEAT_WIDTH = 160;  // a heatmap's margins, and its least width
let gradients = 0;  // each colour scale's gradient has an id of its own in the page

// Ticks of a heatmap's axis: the levels at their cells' centres, the first and every so many
// after it that their labels leave room for each other.
/**
 * @param {number[]} levels
 * @param {number} inner
 */
function levelTicks(levels, inner) {
  const at = levels.map((_, i) => i + 0.5);
  const cell = inner / levels.length;
  const widest = Math.max(...levels.map((level) => textWidth(String(level))));
  const every = Math.max(1, Math.ceil((widest + TICK_GAP) / cell));
  return at.filter((_, i) => i % every === 0);
}

// The heatmaps: a chart per figure, as many side by side as the width holds, each HEAT_WIDTH
// wide at least; under each its colour scale from the figure's least mean to its greatest.
/**
 * @param {DesignHeatmaps} spec
 * @param {number} width
 * @returns {Part[]}
 */
function heatmapParts(spec, width) {
  const columns = spec.x_levels.length, rows = spec.y_levels.length;
  /** @type {Part[]} */
  const parts = [{ text: `${spec.x_label} \u2192`, colour: '#333' }, { text: `\u2191 ${spec.y_label}`, colour: '#333' }];
  /** @type {{label: string, colour: string}[]} */
  const legend = [];
  if (spec.frontier) legend.push({ label: spec.frontier.label, colour: spec.colours.frontier });
  if (legend.length) parts.push({ legend });
  const each = Math.max(1, Math.min(spec.maps.length, Math.floor(width / HEAT_WIDTH)));
  const panelWidth = Math.floor(width / each);
  const inner = panelWidth - HEAT_LEFT - HEAT_RIGHT;
  const plotHeight = Math.round(Math.min(Math.max(inner * rows / columns, 90), 1.2 * inner));
  for (let first = 0; first < spec.maps.length; first += each) {
    const panels = spec.maps.slice(first, first + each).map((map) => ({
      chart: heatmapPanel(spec, map, panelWidth, plotHeight),
      figure: map.figure,
      title: wrapped(map.title, panelWidth - HEAT_LEFT - 4, true),
    }));
    parts.push({ panel: sideBySide(panels) });
  }
  return parts;
}

/**
 * @param {DesignHeatmaps} spec
 * @param {Heatmap} map
 * @param {number} width
 * @param {number} plotHeight
 */
function heatmapPanel(spec, map, width, plotHeight) {
  const { colours } = spec;
  const columns = spec.x_levels.length, rows = spec.y_levels.length;
  const inner = width - HEAT_LEFT - HEAT_RIGHT;
  const played = map.cells.filter((cell) => !cell.skipped);
  const skipped = map.cells.filter((cell) => cell.skipped);
  /** @param {HeatCell} d */
  const cellFill = (d) => (d.skipped ? colours.skipped : d.colour || 'white');
  const marks = [
    window.Plot.rect(map.cells, {
      x1: 'x', x2: (/** @type {HeatCell} */ d) => d.x + 1, y1: 'y', y2: (/** @type {HeatCell} */ d) => d.y + 1,
      fill: cellFill, inset: columns > 30 || rows > 30 ? 0 : 0.5, title: 'text',
    }),
    window.Plot.link(skipped, { x1: (/** @type {HeatCell} */ d) => d.x + 0.25, x2: (/** @type {HeatCell} */ d) => d.x + 0.75,
                                y1: (/** @type {HeatCell} */ d) => d.y + 0.25, y2: (/** @type {HeatCell} */ d) => d.y + 0.75,
                                stroke: colours.cross }),
    window.Plot.link(skipped, { x1: (/** @type {HeatCell} */ d) => d.x + 0.25, x2: (/** @type {HeatCell} */ d) => d.x + 0.75,
                                y1: (/** @type {HeatCell} */ d) => d.y + 0.75, y2: (/** @type {HeatCell} */ d) => d.y + 0.25,
                                stroke: colours.cross }),
    window.Plot.dot(played.filter((cell) => cell.undecided), {
      x: (/** @type {HeatCell} */ d) => d.x + 0.5, y: (/** @type {HeatCell} */ d) => d.y + 0.5,
      r: Math.max(2, Math.min(inner / columns, plotHeight / rows) * 0.3), stroke: colours.undecided, strokeWidth: 1.5,
      fill: 'none', title: 'text',
    }),
  ];
  if (spec.frontier) {
    marks.push(window.Plot.line(spec.frontier.line, { x: (/** @type {number[]} */ d) => d[0], y: (/** @type {number[]} */ d) => d[1],
                                                      stroke: colours.frontier, strokeWidth: 2.5 }));
  }
  const xTicks = levelTicks(spec.x_levels, inner), yTicks = levelTicks(spec.y_levels, plotHeight);
  const chart = plot({
    width, height: plotHeight + 36, marginTop: 6, marginBottom: 30, marginLeft: HEAT_LEFT, marginRight: HEAT_RIGHT,
    x: { domain: [0, columns], label: null, ticks: xTicks, tickFormat: (/** @type {number} */ v) => String(spec.x_levels[Math.floor(v)]) },
    y: { domain: [0, rows], label: null, ticks: yTicks, tickFormat: (/** @type {number} */ v) => String(spec.y_levels[Math.floor(v)]) },
    color: { type: 'identity' },
    marks,
  });
  return withScale(chart, spec.scale, map, width);
}

// A heatmap with its colour scale under it: a bar from the least mean (its left end) to the
// greatest, ticked in the figure's values.
/**
 * @param {SVGSVGElement} chart
 * @param {string[]} scale
 * @param {Heatmap} map
 * @param {number} width
 */
function withScale(chart, scale, map, width) {
  const inner = width - HEAT_LEFT - HEAT_RIGHT;
  const height = Number(chart.getAttribute('height'));
  const both = /** @type {SVGSVGElement} */ (svgElement('svg', { xmlns: SVG, width, height: height + 40 }));
  both.appendChild(chart);
  const id = `vok-heat-scale-${++gradients}`;
  const gradient = svgElement('linearGradient', { id, x1: 0, x2: 1, y1: 0, y2: 0 });
  scale.forEach((colour, i) => gradient.appendChild(svgElement('stop', { offset: i / (scale.length - 1), 'stop-color': colour })));
  const defs = svgElement('defs');
  defs.appendChild(gradient);
  both.appendChild(defs);
  both.appendChild(svgElement('rect', { x: HEAT_LEFT, y: height + 2, width: inner, height: 10, fill: `url(#${id})` }));
  // The ends' values at the ends, and round values between where their labels leave room.
  const low = map.low, high = map.high;
  /** @param {number} value */
  const at = (value) => HEAT_LEFT + (high > low ? ((value - low) / (high - low)) * inner : inner / 2);
  const ends = high > low ? [low, high] : [low];
  const endRoom = ends.map((value) => textWidth(tickText(value)) + TICK_GAP);
  const between = high > low ? ticksOf(low, high, inner).filter((value) =>
    at(value) - textWidth(tickText(value)) / 2 >= at(low) + endRoom[0] &&
    at(value) + textWidth(tickText(value)) / 2 <= at(high) - endRoom[1]) : [];
  for (const value of [...ends, ...between]) {
    const anchor = ends.length === 1 || !ends.includes(value) ? 'middle' : value === low ? 'start' : 'end';
    both.appendChild(svgElement('line', { x1: at(value), x2: at(value), y1: height + 12, y2: height + 16, stroke: 'black' }));
    both.appendChild(svgElement('text', { x: at(value), y: height + 28, 'text-anchor': anchor, 'font-size': 11 },
                                tickText(value)));
  }
  return both;
}

const EFFECT_COLUMN = 70, EFFECT_PADDING = 0.08;  // the least width of a factor's column, its padding each side

// The effects: a chart of rows of figures, a column per factor, each cell the factor's
// coefficient (dot) and its interval (bar) on one scale about zero; as many factors side by
// side as the width holds, the rest in charts under it.
/**
 * @param {DesignEffects} spec
 * @param {number} width
 * @returns {Part[]}
 */
function effectParts(spec, width) {
  const { colours, reach } = spec;
  /** @type {Part[]} */
  const parts = [];
  const names = spec.rows.map((row) => row.name);
  const nameWidth = Math.max(...spec.rows.map((row) => textWidth(row.name)), 0);
  const fitWidth = Math.max(...spec.rows.map((row) => textWidth(row.fit)), 0);
  const left = Math.ceil(nameWidth + fitWidth) + 22, right = 14;
  const each = Math.max(1, Math.min(spec.factors.length, Math.floor((width - left - right) / EFFECT_COLUMN)));
  const lines = Math.ceil(spec.factors.length / each);
  const perLine = Math.ceil(spec.factors.length / lines);
  for (let first = 0; first < spec.factors.length; first += perLine) {
    const factors = spec.factors.slice(first, first + perLine);
    const cells = spec.rows.flatMap((row) => factors.map((factor, i) => ({
      ...row.cells[first + i], factor, name: row.name,
      low: row.cells[first + i].ci95[0], high: row.cells[first + i].ci95[1],
    })));
    /** @typedef {typeof cells[number]} Cell */
    /** @param {Cell} d */
    const colour = (d) => (d.significant ? colours.significant : colours.not_significant);
    const column = (width - left - right) / factors.length;
    // Each column's labels within it, clear of its neighbours'.
    const inner = column * (1 - 2 * EFFECT_PADDING);
    const ticks = ticksOf(-reach, reach, inner, [0, ...window.d3.ticks(-reach, reach, 3)], tickText, [0, 0]);
    parts.push({ panel: plot({
      width, height: 64 + 24 * names.length, marginLeft: left, marginRight: right, marginTop: 34, marginBottom: 30,
      fx: { domain: factors, label: null, axis: 'top', padding: 2 * EFFECT_PADDING },
      x: { domain: [-reach, reach], label: null, ticks, tickFormat: tickText },
      y: { domain: names, label: null, tickFormat: (/** @type {string} */ name) => {
        const row = spec.rows.find((each) => each.name === name);
        return row ? `${name}  ${row.fit}` : name;
      } },
      color: { type: 'identity' },
      marks: [
        window.Plot.ruleX([0], { strokeDasharray: '3,3', stroke: colours.zero }),
        window.Plot.link(cells.filter((d) => d.low !== null && d.high !== null),
                         { fx: 'factor', x1: 'low', x2: 'high', y1: 'name', y2: 'name', stroke: colour, strokeWidth: 2 }),
        window.Plot.dot(cells.filter((d) => d.src !== null), {
          fx: 'factor', x: 'src', y: 'name', r: 3.5, stroke: colour,
          fill: (/** @type {Cell} */ d) => (d.significant ? colours.significant : colours.open), title: 'text',
        }),
      ],
    }) });
  }
  parts.push({ text: `${spec.axis_label} \u2192`, colour: '#333' });
  return parts;
}

// The plot as SVG text, and as a PNG (a Blob) drawn from it at twice its size.
/** @param {Element} svg */
export function svgText(svg) {
  return '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(svg);
}

/**
 * @param {Element} svg
 * @returns {Promise<Blob>}
 */
export function pngOf(svg) {
  const width = Number(svg.getAttribute('width')), height = Number(svg.getAttribute('height'));
  const url = URL.createObjectURL(new Blob([svgText(svg)], { type: 'image/svg+xml' }));
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = width * 2;
      canvas.height = height * 2;
      const context = canvas.getContext('2d');
      URL.revokeObjectURL(url);
      if (!context) {
        reject(new Error('the browser could not make the PNG'));
        return;
      }
      context.scale(2, 2);
      context.drawImage(image, 0, 0);
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('the browser could not make the PNG'))), 'image/png');
    };
    image.onerror = () => {
      URL.revokeObjectURL(url);
      reject(new Error('the browser could not draw the plot into a PNG'));
    };
    image.src = url;
  });
}
