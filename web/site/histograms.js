// Small bar charts of how often each value of a figure came up in a study.
//
// The module gives, per figure, its distinct values with their number of runs. A whole-number
// figure with few values gets one bar per value; a capacity comes in steps of 36 vehicles
// per hour, so its bars are one step wide; a figure with many values (a mean) is put into
// equal bins. Drawn as SVG, so the charts stay sharp and their texts stay text.

import { formatNumber } from './results.js';

const SVG = 'http://www.w3.org/2000/svg';
const MAX_BARS = 40;
const WIDTH = 240, HEIGHT = 110, PLOT_TOP = 16, PLOT_BOTTOM = 90, LEFT = 4, RIGHT = 236;
const WIDEST_BAR = 20;  // a figure with few values gets narrow bars in the middle

function gcd(a, b) {
  while (b) [a, b] = [b, a % b];
  return a;
}

// [{from, to, runs}] bins covering all values; `to` is inclusive for whole numbers.
export function binCounts(counts, whole) {
  if (counts.length === 0) return [];
  const low = counts[0][0], high = counts[counts.length - 1][0];
  if (whole) {
    let step = 0;
    for (let i = 1; i < counts.length; i++) step = gcd(step, Math.round(counts[i][0] - counts[i - 1][0]));
    step = Math.max(1, step);
    // One bar per step if that is few enough, else wider bars of whole steps.
    const width = step * Math.max(1, Math.ceil((high - low) / step / MAX_BARS));
    const barCount = Math.floor((high - low) / width) + 1;
    const bins = Array.from({ length: barCount }, (_, i) => ({
      from: low + i * width, to: low + i * width + width - step, runs: 0,
    }));
    for (const [value, runs] of counts) bins[Math.floor((value - low) / width)].runs += runs;
    return bins;
  }
  if (high === low) return [{ from: low, to: high, runs: counts.reduce((s, c) => s + c[1], 0) }];
  const barCount = Math.min(MAX_BARS, counts.length);
  const width = (high - low) / barCount;
  const bins = Array.from({ length: barCount }, (_, i) => ({ from: low + i * width, to: low + (i + 1) * width, runs: 0 }));
  for (const [value, runs] of counts) bins[Math.min(barCount - 1, Math.floor((value - low) / width))].runs += runs;
  return bins;
}

function svgElement(name, attributes, text) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== undefined) element.textContent = text;
  return element;
}

// One <figure> with the chart of {name, unit, whole, counts}.
export function histogramFigure(entry) {
  const counts = Array.isArray(entry.counts) ? entry.counts : [];
  const bins = binCounts(counts, Boolean(entry.whole));
  const most = bins.reduce((m, b) => Math.max(m, b.runs), 0);
  const total = bins.reduce((s, b) => s + b.runs, 0);

  const figure = document.createElement('figure');
  figure.className = 'histogram';
  const caption = document.createElement('figcaption');
  caption.textContent = entry.unit ? `${entry.name} (${entry.unit})` : String(entry.name);
  figure.appendChild(caption);

  const svg = svgElement('svg', { viewBox: `0 0 ${WIDTH} ${HEIGHT}`, width: WIDTH, height: HEIGHT, role: 'img' });
  svg.appendChild(svgElement('title', {}, `How often each value of ${entry.name} came up in ${total} runs`));
  svg.appendChild(svgElement('line', { x1: LEFT, x2: RIGHT, y1: PLOT_BOTTOM + 0.5, y2: PLOT_BOTTOM + 0.5, class: 'axis' }));
  const slot = Math.min(WIDEST_BAR, (RIGHT - LEFT) / Math.max(1, bins.length));
  const start = (LEFT + RIGHT - slot * bins.length) / 2;
  bins.forEach((bin, i) => {
    if (!bin.runs) return;
    const height = Math.max(1, (bin.runs / most) * (PLOT_BOTTOM - PLOT_TOP));
    const bar = svgElement('rect', {
      x: (start + i * slot + (slot > 3 ? 0.5 : 0)).toFixed(2), y: (PLOT_BOTTOM - height).toFixed(2),
      width: Math.max(0.5, slot - (slot > 3 ? 1 : 0)).toFixed(2), height: height.toFixed(2), class: 'bar',
    });
    const range = entry.whole && bin.from === bin.to ? formatNumber(bin.from)
        : `${formatNumber(bin.from)} to ${formatNumber(bin.to)}`;
    bar.appendChild(svgElement('title', {}, `${range}: ${bin.runs} runs`));
    svg.appendChild(bar);
  });
  if (bins.length) {
    const end = start + slot * bins.length;
    if (bins.length === 1) {
      svg.appendChild(svgElement('text', { x: WIDTH / 2, y: HEIGHT - 4, class: 'tick middle' }, formatNumber(bins[0].from)));
    } else {
      svg.appendChild(svgElement('text', { x: start, y: HEIGHT - 4, class: 'tick' }, formatNumber(bins[0].from)));
      svg.appendChild(svgElement('text', { x: end, y: HEIGHT - 4, class: 'tick end' }, formatNumber(bins[bins.length - 1].to)));
    }
    svg.appendChild(svgElement('text', { x: RIGHT, y: 10, class: 'tick end' }, `highest bar: ${most} runs`));
  } else {
    svg.appendChild(svgElement('text', { x: WIDTH / 2, y: HEIGHT / 2, class: 'tick middle' }, 'no values'));
  }
  figure.appendChild(svg);
  return figure;
}
