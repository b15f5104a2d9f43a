// Small bar charts of how often the values of each counted figure came up in a study.
//
// The module bins the values as the desktop's plot does (study/histogram_json.h): rows of
// figures that share one range, one bin width and one height scale, so that equal
// distributions look equal, unless that would squash one (then each has its own, and says
// so); figures with one value in every run are only named. This file draws what it is given, as
// SVG, so the charts stay sharp and their texts stay text.

import { formatNumber } from './results.js';

const SVG = 'http://www.w3.org/2000/svg';
const WIDTH = 240, HEIGHT = 110, PLOT_TOP = 16, PLOT_BOTTOM = 90, LEFT = 4, RIGHT = 236;

// Lets the browser paint and handle input before the next piece of work.
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

function svgElement(name, attributes, text) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== undefined) element.textContent = text;
  return element;
}

// Where bin `i` is: a whole-number figure's bins are centred on its values, so its centre
// (and the half-width either side of it, when it holds several values); a mean's, its range.
function binText(bins, i, whole) {
  const low = bins.start + i * bins.width;
  if (!whole) return `${formatNumber(low)} to ${formatNumber(low + bins.width)}`;
  const centre = formatNumber(low + bins.width / 2);
  return bins.width > 1 ? `${centre} ± ${formatNumber(bins.width / 2)}` : centre;
}

// The axis's ends: the first and last bins' centres or outer edges.
function axisEnds(bins, whole) {
  const inset = whole ? bins.width / 2 : 0;
  return [bins.start + inset, bins.start + bins.count * bins.width - inset].map(formatNumber);
}

// One <figure> with the chart of a figure's runs per bin; `most` is the highest bar of its
// height scale, the row's where the row shares its scales.
function histogramFigure(figure, most, shared) {
  const { bins } = figure;
  const total = figure.runs.reduce((sum, runs) => sum + runs, 0);
  const shown = document.createElement('figure');
  shown.className = 'histogram';
  const caption = document.createElement('figcaption');
  const about = [figure.unit, shared ? '' : 'own scale'].filter(Boolean).join('; ');
  caption.textContent = about ? `${figure.name} (${about})` : figure.name;
  shown.appendChild(caption);

  const svg = svgElement('svg', { viewBox: `0 0 ${WIDTH} ${HEIGHT}`, width: WIDTH, height: HEIGHT, role: 'img' });
  svg.appendChild(svgElement('title', {}, `How often the values of ${figure.name} came up in ${total} runs`));
  svg.appendChild(svgElement('line', { x1: LEFT, x2: RIGHT, y1: PLOT_BOTTOM + 0.5, y2: PLOT_BOTTOM + 0.5, class: 'axis' }));
  const slot = (RIGHT - LEFT) / bins.count;
  figure.runs.forEach((runs, i) => {
    if (!runs) return;
    const height = Math.max(1, (runs / most) * (PLOT_BOTTOM - PLOT_TOP));
    const bar = svgElement('rect', {
      x: (LEFT + i * slot + (slot > 3 ? 0.5 : 0)).toFixed(2), y: (PLOT_BOTTOM - height).toFixed(2),
      width: Math.max(0.5, slot - (slot > 3 ? 1 : 0)).toFixed(2), height: height.toFixed(2), class: 'bar',
    });
    bar.appendChild(svgElement('title', {}, `${binText(bins, i, figure.whole)}: ${runs} runs`));
    svg.appendChild(bar);
  });
  const [first, last] = axisEnds(bins, figure.whole);
  svg.appendChild(svgElement('text', { x: LEFT, y: HEIGHT - 4, class: 'tick' }, first));
  svg.appendChild(svgElement('text', { x: RIGHT, y: HEIGHT - 4, class: 'tick end' }, last));
  if (total === 0) {
    svg.appendChild(svgElement('text', { x: WIDTH / 2, y: HEIGHT / 2, class: 'tick middle' }, 'no values'));
  }
  shown.appendChild(svg);
  return shown;
}

// The figures that are the same in every run, by name, in one line.
function constantLine(constant) {
  const line = document.createElement('p');
  line.className = 'histogram-constant';
  line.textContent = 'The same in every run: ' +
      constant.map(({ name, value }) => `${name} ${value === null ? 'none' : formatNumber(value)}`).join(', ');
  return line;
}

// Draws the module's histograms ({rows, constant}) into `box`, a row of charts a task: with a
// million runs the page must stay responsive while it draws.
export async function showHistograms(box, histograms) {
  for (const row of histograms.rows) {
    await nextTask();
    // A row that shares its bins shares its height scale too; otherwise each chart has its own.
    const rowMost = Math.max(1, ...row.figures.flatMap((figure) => figure.runs));
    const shown = document.createElement('div');
    shown.className = 'histogram-row';
    shown.append(...row.figures.map((figure) => histogramFigure(
        figure, row.shared ? rowMost : Math.max(1, ...figure.runs), row.shared)));
    box.append(shown);
  }
  if (histograms.constant.length) box.append(constantLine(histograms.constant));
}
