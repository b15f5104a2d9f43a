// The plotting libraries the site bundles (site/vendor/), as the page's plots call them: globals
// of their UMD builds. Only what study_plots.js uses; its options are Observable Plot's.
type PlotOptions = Record<string, unknown>;
type PlotMark = (data: readonly unknown[], options?: PlotOptions) => unknown;

interface Window {
  Plot: { plot(options: PlotOptions): SVGSVGElement } & Record<
    'rectY' | 'rectX' | 'rect' | 'ruleY' | 'ruleX' | 'areaY' | 'lineY' | 'line' | 'dot' | 'text' | 'link' | 'tickX',
    PlotMark>;
  d3: {
    ticks(start: number, stop: number, count: number): number[];
    format(specifier: string): (value: number) => string;
  };
}
