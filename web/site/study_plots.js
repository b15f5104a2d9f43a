// The plots of a study, drawn with Observable Plot (bundled into the site as vendor/).
//
// What each plot shows, its titles, units, groups, ranges and the texts of its numbers come
// from the module (web/study_plot_json.h, study/histogram_json.h), as the desktop's plots take
// them from the library; this file only lays them out. Every plot is one SVG of stacked
// panels, so that it can be saved as it is shown (as SVG, or as PNG).

const SVG = 'http://www.w3.org/2000/svg';
const WIDTH = 760;                  // the plot's own width; the page scales it to fit
const SIGNIFICANT = '#c81e1e', NOT_SIGNIFICANT = '#787878', MET = '#00963c', NOT_MET = '#c81e1e';
const FONT = '12px system-ui, sans-serif';

function svgElement(name, attributes = {}, text) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== undefined) element.textContent = text;
  return element;
}

// Lines of text, its own and more where one is longer than about `characters`.
function wrapped(text, characters) {
  const lines = [];
  for (const paragraph of text.split('\n')) {
    let line = '';
    for (const word of paragraph.split(' ')) {
      if (line && line.length + word.length + 1 > characters) {
        lines.push(line);
        line = word;
      } else {
        line = line ? `${line} ${word}` : word;
      }
    }
    if (line) lines.push(line);
  }
  return lines;
}

// Stacks texts and Plot's panels into one SVG, top to bottom. `parts` are {text, bold,
// colour}, {panel: SVG element from Plot.plot} or {legend: [{label, colour}]}.
function stacked(parts, label) {
  const root = svgElement('svg', { xmlns: SVG, width: WIDTH, role: 'img', 'aria-label': label });
  root.style.font = FONT;
  root.appendChild(svgElement('rect', { width: '100%', height: '100%', fill: 'white' }));
  let y = 8;
  for (const part of parts) {
    if (part.panel) {
      const panel = part.panel;
      const height = Number(panel.getAttribute('height'));
      panel.setAttribute('y', y);
      panel.setAttribute('x', 0);
      root.appendChild(panel);
      y += height + 10;
    } else if (part.legend) {
      y += 16;
      const line = svgElement('text', { x: 10, y });
      for (const { label, colour } of part.legend) {
        line.appendChild(svgElement('tspan', { fill: colour, 'font-size': 14 }, '\u25a0 '));
        line.appendChild(svgElement('tspan', { fill: 'black' }, `${label}    `));
      }
      root.appendChild(line);
      y += 6;
    } else {
      for (const line of wrapped(part.text, part.bold ? 95 : 115)) {
        y += 16;
        root.appendChild(svgElement('text', {
          x: 10, y, 'font-weight': part.bold ? 'bold' : 'normal', fill: part.colour || 'black',
        }, line));
      }
      y += 4;
    }
  }
  root.setAttribute('height', y + 10);
  root.setAttribute('viewBox', `0 0 ${WIDTH} ${y + 10}`);
  return root;
}

const plot = (options) => window.Plot.plot({ width: WIDTH, style: { font: FONT }, ...options });

// A batch: a chart per counted figure, bars of runs per bin, the mean as a line and its
// confidence interval as a band; a row of figures that share their bins shares its ranges.
export function batchPlot(histograms, summary) {
  const parts = [{ text: `How often each value came up in ${summary.runs} runs, seeds ` +
                   `${summary.first_seed} to ${summary.last_seed}`, bold: true },
                 { text: 'bars: runs per bin; red line: the mean; red band: its 95% confidence interval' }];
  for (const row of histograms.rows) {
    const domain = row.shared ? rowDomain(row) : null;
    const most = row.shared ? Math.max(1, ...row.figures.flatMap((figure) => figure.runs)) : null;
    const panels = row.figures.map((figure) => histogramPanel(figure, summary.figures[figure.name], domain, most,
                                                              WIDTH / row.figures.length));
    parts.push({ panel: sideBySide(panels) });
  }
  if (histograms.constant.length) {
    parts.push({ text: 'The same in every run: ' + histograms.constant
        .map(({ name, value }) => `${name} ${value === null ? 'none' : value}`).join(', '), colour: '#5a5a5a' });
  }
  return stacked(parts, 'Histograms of the study\'s figures');
}

function binEdges(bins) {
  return [bins.start, bins.start + bins.count * bins.width];
}

function rowDomain(row) {
  const edges = row.figures.map((figure) => binEdges(figure.bins));
  return [Math.min(...edges.map((e) => e[0])), Math.max(...edges.map((e) => e[1]))];
}

// A number as text, without the last bits that adding up widths leaves.
const shown = (x) => String(Number(x.toPrecision(12)));

// Where a bin is: a whole-number figure's bins are centred on its values, so its centre (and
// the half-width either side, when it holds several values); a mean's, its range.
function binText(bin, width, whole) {
  if (!whole) return `${shown(bin.x1)} to ${shown(bin.x2)}`;
  const centre = shown(bin.x1 + width / 2);
  return width > 1 ? `${centre} ± ${shown(width / 2)}` : centre;
}

function histogramPanel(figure, stats, domain, most, width) {
  const { bins } = figure;
  const data = figure.runs.map((runs, i) => ({
    x1: bins.start + i * bins.width, x2: bins.start + (i + 1) * bins.width, runs,
  })).filter((bin) => bin.runs > 0);
  const marks = [
    window.Plot.rectY(data, {
      x1: 'x1', x2: 'x2', y: 'runs', fill: '#4f7fb0', inset: bins.count > 40 ? 0 : 0.5,
      title: (d) => `${binText(d, bins.width, figure.whole)}: ${d.runs} runs`,
    }),
    window.Plot.ruleY([0]),
  ];
  if (stats && Array.isArray(stats.ci95) && stats.ci95[0] !== null) {
    marks.unshift(window.Plot.rectX([stats.ci95], { x1: (d) => d[0], x2: (d) => d[1], fill: SIGNIFICANT, fillOpacity: 0.2 }));
  }
  if (stats && stats.mean !== null) marks.push(window.Plot.ruleX([stats.mean], { stroke: SIGNIFICANT, strokeWidth: 1.5 }));
  const chart = plot({
    width, height: 170, marginLeft: 44, marginRight: 12,
    title: `${figure.name}${figure.unit ? ` (${figure.unit}${domain ? '' : '; own scale'})` : ''}`,
    x: { domain: domain || binEdges(bins), label: figure.unit || null, ticks: Math.max(2, Math.floor(width / 70)) },
    y: { domain: [0, most || Math.max(1, ...figure.runs)], label: 'runs', grid: true, ticks: 4 },
    marks,
  });
  chart.dataset.figure = figure.name;
  return chart;
}

// Charts of one row, side by side in one SVG.
function sideBySide(panels) {
  const row = svgElement('svg', { xmlns: SVG });
  let x = 0, height = 0;
  for (const panel of panels) {
    const svg = panel.tagName.toLowerCase() === 'svg' ? panel : panel.querySelector('svg');
    const title = panel.tagName.toLowerCase() === 'svg' ? null : panel.querySelector('h2, figcaption');
    const width = Number(svg.getAttribute('width'));
    const group = svgElement('svg', {
      x, y: title ? 16 : 0, width, height: svg.getAttribute('height'), 'data-figure': panel.dataset.figure || '',
    });
    group.appendChild(svg);
    row.appendChild(group);
    if (title) row.appendChild(svgElement('text', { x: x + 44, y: 12, 'font-size': 12 }, title.textContent));
    x += width;
    height = Math.max(height, Number(svg.getAttribute('height')) + (title ? 16 : 0));
  }
  row.setAttribute('width', x);
  row.setAttribute('height', height);
  return row;
}

// Plot.plot with a title gives a <figure>; the stacked SVG takes its title as text instead.
function panelOf(title, options) {
  return [{ text: title, bold: true }, { panel: plot(options) }];
}

// A sweep: per panel, each series' mean against the share, in a band of one standard deviation.
export function sweepPlot(spec) {
  const parts = [{ text: spec.title, bold: true }];
  for (const panel of spec.panels) {
    const marks = [];
    for (const series of panel.series) {
      const at = series.points;
      marks.push(window.Plot.areaY(at, {
        x: 'share', y1: (d) => Math.max(panel.range[0], d.mean - d.sd), y2: (d) => Math.min(panel.range[1], d.mean + d.sd),
        fill: series.colour, fillOpacity: 0.22,
      }));
      marks.push(window.Plot.lineY(at, { x: 'share', y: 'mean', stroke: series.colour, strokeWidth: 2 }));
      marks.push(window.Plot.dot(at, {
        x: 'share', y: 'mean', fill: series.colour, r: 2.5,
        title: (d) => `${series.label} at ${d.share}%: ${d.mean.toFixed(2)} ± ${d.sd.toFixed(2)}`,
      }));
    }
    parts.push(...panelOf(panel.title, {
      height: 240, marginLeft: 60, marginRight: 20, marginBottom: 44,
      x: { domain: [0, 100], label: spec.x_label, labelAnchor: 'center', labelOffset: 34 },
      y: { domain: panel.range, label: panel.unit, grid: true },
      color: { type: 'identity' },
      marks,
    }));
    parts.push({ legend: panel.series });
  }
  parts.push({ text: spec.band_note, colour: '#5a5a5a' });
  return stacked(parts, spec.title);
}

// A comparison: per unit, the mean difference B - A of each figure (dot) and its confidence
// interval (bar), significant ones in red, on one scale about zero; the numbers at the right.
export function comparePlot(spec) {
  const parts = [{ text: spec.title, bold: true }, ...spec.key.map((line) => ({ text: line }))];
  if (spec.not_drawn) parts.push({ text: spec.not_drawn, colour: '#5a5a5a' });
  for (const group of spec.groups) {
    const colour = (d) => (d.significant ? SIGNIFICANT : NOT_SIGNIFICANT);
    parts.push({ panel: plot({
      height: 50 + 26 * group.rows.length, marginLeft: 130, marginRight: 230, marginBottom: 40,
      x: { domain: [-group.reach, group.reach], label: group.axis_label, labelAnchor: 'center', ticks: 5 },
      y: { domain: group.rows.map((row) => row.name), label: null },
      color: { type: 'identity' },
      marks: [
        window.Plot.ruleX([0], { strokeDasharray: '3,3', stroke: '#3c3c3c' }),
        window.Plot.link(group.rows.filter((row) => row.low !== null),
                         { x1: 'low', x2: 'high', y1: 'name', y2: 'name', stroke: colour, strokeWidth: 2 }),
        window.Plot.dot(group.rows, { x: 'difference', y: 'name', r: 4, stroke: colour,
                                      fill: (d) => (d.significant ? SIGNIFICANT : 'white') }),
        window.Plot.text(group.rows, { x: group.reach, y: 'name', text: 'text', textAnchor: 'start', dx: 16,
                                       fill: colour }),
      ],
    }) });
  }
  return stacked(parts, spec.title);
}

// A replication plan: each figure's mean and confidence interval after the runs played, and
// the half-width aimed at either side of the mean (ticks); green where the aim is met.
export function planPlot(spec) {
  const parts = [{ text: spec.title, bold: true },
                 { text: 'dot: the mean; bar: its confidence interval; ticks: the half-width aimed at (aim) either ' +
                         'side; green: narrow enough, red: not yet' }];
  for (const group of spec.groups) {
    const colour = (d) => (d.met ? MET : NOT_MET);
    const reach = Math.max(...group.rows.flatMap((row) => [
      row.mean === null ? 0 : row.target,
      row.low === null ? 0 : Math.max(row.mean - row.low, row.high - row.mean)]));
    const rows = group.rows.map((row) => ({ ...row, offset: 0, lowOffset: row.low === null ? null : row.low - row.mean,
                                            highOffset: row.high === null ? null : row.high - row.mean }));
    parts.push({ panel: plot({
      height: 50 + 26 * rows.length, marginLeft: 130, marginRight: 250, marginBottom: 40,
      x: { domain: [-reach * 1.1 || -1, reach * 1.1 || 1], label: `distance from the mean, ${group.unit}`,
           labelAnchor: 'center', ticks: 5 },
      y: { domain: rows.map((row) => row.name), label: null },
      color: { type: 'identity' },
      marks: [
        window.Plot.link(rows.filter((row) => row.lowOffset !== null),
                         { x1: 'lowOffset', x2: 'highOffset', y1: 'name', y2: 'name', stroke: colour, strokeWidth: 2 }),
        window.Plot.tickX(rows, { x: (d) => -d.target, y: 'name', stroke: '#333' }),
        window.Plot.tickX(rows, { x: (d) => d.target, y: 'name', stroke: '#333' }),
        window.Plot.dot(rows, { x: 'offset', y: 'name', r: 4, fill: colour }),
        window.Plot.text(rows, { x: reach * 1.1 || 1, y: 'name', text: 'text', textAnchor: 'start', dx: 16, fill: colour }),
      ],
    }) });
  }
  return stacked(parts, spec.title);
}

// The plot as SVG text, and as a PNG (a Blob) drawn from it at twice its size.
export function svgText(svg) {
  return '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(svg);
}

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
      context.scale(2, 2);
      context.drawImage(image, 0, 0);
      URL.revokeObjectURL(url);
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('the browser could not make the PNG'))), 'image/png');
    };
    image.onerror = () => {
      URL.revokeObjectURL(url);
      reject(new Error('the browser could not draw the plot into a PNG'));
    };
    image.src = url;
  });
}
