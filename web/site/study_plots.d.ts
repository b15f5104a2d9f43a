// The types of study_plots.js for the scripts that use it, while that file is not checked
// itself: once it is, it takes these types in its own JSDoc and this file goes.

export function batchPlot(histograms: BatchHistograms, summary: RunsResult): SVGSVGElement;
export function sweepPlot(spec: SweepPlotSpec): SVGSVGElement;
export function comparePlot(spec: ComparePlotSpec): SVGSVGElement;
export function planPlot(spec: PlanPlotSpec): SVGSVGElement;
export function svgText(svg: SVGSVGElement): string;
export function pngOf(svg: SVGSVGElement): Promise<Blob>;
