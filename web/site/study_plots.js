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
 * @typedef {{name: string, mean: number | null, low: number | null, high: number | null, target: number,
 *   met: boolean, text: string}} PlanRow
 * @typedef {{unit: string, axis_label: string, reach: number, rows: PlanRow[]}} PlanGroup
 * @typedef {{title: string, key: string, colours: {met: string, not_met: string, aim: string},
 *   groups: PlanGroup[]}} PlanPlotSpec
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
        const line = svgElement('text', { x, y });
        line.appendChild(svgElement('tspan', { fill: colour, 'font-size': 14 }, '\u25a0 '));
        line.appendChild(svgElement('tspan', { fill: 'black' }, label));
        root.appendChild(line);
        x += entry + 20;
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
  return drawn((width) => {
    /** @type {Part[]} */
    const parts = [{ text: spec.title, bold: true }];
    const left = 60, right = 20, inner = width - left - right;
    for (const panel of spec.panels) {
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
      const label = axisLabel(spec.x_label, inner, below);
      parts.push({ panel: plot({
        width, height: 250, marginTop: 30, marginLeft: left, marginRight: right, marginBottom: label ? 44 : 26,
        x: { domain: [0, 100], label, labelAnchor: 'center', labelOffset: 34, ticks: ticksOf(0, 100, inner) },
        y: { domain: panel.range, label: panel.unit, grid: true },
        color: { type: 'identity' },
        marks,
      }) }, ...below);
      parts.push({ legend: panel.series });
    }
    parts.push({ text: spec.band_note, colour: spec.colours.note });
    return parts;
  }, spec.title);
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
