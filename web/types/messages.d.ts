// The messages of the page: every request of vok_call and its reply (web/README.md's table of
// calls), and what the page reads of its workers (workers.d.ts holds what they post and the
// module as both call it). Global, for the JSDoc of the page's scripts; `VokCalls` maps each
// call to its request's fields and its reply.

// A request's options as a script or the panel gave them: read and judged by the module alone.
type GivenOptions = unknown;

// How the module reads the options: as the script gave them (absent) or as the panel's text.
type Syntax = 'text' | undefined;

type StudyName = 'batch' | 'sweep' | 'compare' | 'design' | 'plan';

type WindowState = 'idle' | 'running' | 'paused' | 'done';

// An address's (name, value) pairs, in their order.
type LinkPairs = [name: string, value: string][];

// ---- vocabulary ----

interface Limits {
  frames: number;
  last_seed: number;
  most_runs: number;
  most_threads: number;
  speed: { max: number; min: number; start: number };
  picture: { width: number; height: number };
}

interface RequestParameter {
  key: string;
  meaning: string;
  default: Json;  // null: the parameter must be given
}

interface StudyField {
  key: string;
  name: string;  // the key in the page's spelling
  label: string;
  hint: string;
  tip: string;
  required: boolean;
  lines: boolean;  // its items typed one a line: they hold commas of their own
  whole_lines: boolean;  // each line one item, its spaces its own: a scenario B a line
  commas: boolean;  // its commas kept within an item
}

interface StudyKind {
  name: string;
  title: string;
  about: string;
  window_mixes: string;
  fields: StudyField[];
}

interface FigureInfo {
  name: string;
  unit: string;
  kind: string;
  meaning: string;
  whole: boolean;
  decimals: number;
  least: number | null;
  most: number | null;
  step: number | null;
}

// A box of a mix editor: its key in the `mixes` reply, its caption, its number for
// vok_mix_step and its colours (CSS).
interface EditorField {
  key: 'straight' | 'right' | 'exit';
  caption: string;
  number: number;
  box: string;
  digits: string;
}

interface Approach {
  letter: string;
  caption: string;
  editor: { row: number; fields: EditorField[] };
}

interface LinkNameInfo {
  name: string;
  key: string;
  old: string | null;
  meaning: string;
}

interface Vocabulary {
  limits: Limits;
  approaches: Approach[];
  defaults: { mix: number[] };
  requests: { [request: string]: RequestParameter[] };
  studies: StudyKind[];
  study_file: { format_key: string; format: number; name_key: string; largest: number };
  required: { mark: string; meaning: string };
  figures: FigureInfo[];
  link: LinkNameInfo[];
  version: string;
}

// ---- runs and the window ----

// `vok-sim run --json`'s object, as it is.
type RunResult = { [key: string]: Json };

interface RunFigure {
  name: string;
  value: number | null;  // null: the run has no value for it
  unit: string;
}

// Before any run: {}.
interface LastRun {
  seed?: number;
  figures?: RunFigure[];
  replay?: string;
}

interface MixState {
  approach: string;
  straight: number;
  right: number;
  exit: number;
  space: number;
  enabled: [straight: boolean, right: boolean, exit: boolean];
}

interface WindowStatus {
  state: WindowState;
  frame: number;
  runs_started: number;
}

// The editors' mixes a study's field of mixes (`name`) takes, or {} where the options give it.
type WindowMixes = { name?: undefined; mixes?: undefined } | { name: string; mixes: { [letter: string]: string } };

// ---- studies ----

interface StudyBegun {
  study: StudyName;
  first_seed: number;
  threads: number;
  total_runs: number | null;  // null: a plan, which decides as it goes
  blocks_in_hand: number;
  scenarios: ScenariosRequest;  // for each worker, once, before its first block
}

interface NextBlock {
  block: RowsRequest | TotalsRequest | null;
  done: boolean;
}

// The plots' descriptions (study/histogram_json.h, web/study_plot_json.h): typed once, where
// study_plots.js draws them.
type BatchHistograms = import('../site/study_plots.js').BatchPlotSpec;
type SweepPlotSpec = import('../site/study_plots.js').SweepPlotSpec;
type ComparePlotSpec = import('../site/study_plots.js').ComparePlotSpec;
type PairsPlotSpec = import('../site/study_plots.js').PairsPlotSpec;
type PlanPlotSpec = import('../site/study_plots.js').PlanPlotSpec;
type DesignPlotSpec = import('../site/study_plots.js').DesignPlotSpec;

// `vok-sim <study> --json`'s object: what the page reads of it, and the rest as it is.
interface StudyResultBase {
  [key: string]: Json | undefined;
  first_seed: number;
}
interface RunsResult extends StudyResultBase {
  runs: number;
}
interface SweepResult extends StudyResultBase {
  runs_per_share: number;
  shares: Json[];
}

interface StudyEndedBase {
  result_json: string;
  text: string | null;  // null unless study_begin was asked to keep what the panel shows
  runs_text: string;  // the runs played, in words
  has_csv: boolean;
  unmet: string | null;  // the line `vok-sim plan` exits 1 with
}
interface BatchEnded extends StudyEndedBase {
  study: 'batch';
  drawing: 'histograms';
  result: RunsResult & import('../site/study_plots.js').BatchSummary;
  plot: Json;
  histograms: BatchHistograms;
}
interface SweepEnded extends StudyEndedBase {
  study: 'sweep';
  drawing: 'bands';
  result: SweepResult;
  plot: SweepPlotSpec;
  histograms: Json;
}
interface CompareEnded extends StudyEndedBase {
  study: 'compare';
  drawing: 'differences';
  result: RunsResult;
  plot: ComparePlotSpec;
  histograms: Json;
}
// A comparison of A and several Bs, pair by pair.
interface PairsEnded extends StudyEndedBase {
  study: 'compare';
  drawing: 'pairs';
  result: RunsResult;
  plot: PairsPlotSpec;
  histograms: Json;
}
interface PlanEnded extends StudyEndedBase {
  study: 'plan';
  drawing: 'aims';
  result: RunsResult;
  plot: PlanPlotSpec;
  histograms: Json;
}
interface DesignEnded extends StudyEndedBase {
  study: 'design';
  drawing: 'design';
  result: StudyResultBase;
  plot: DesignPlotSpec;
  histograms: Json;
}
// A plan stopped without a result: the line alone.
interface StudyStopped {
  study: StudyName;
  result: null;
  unmet: string;
}
type StudyEnded = BatchEnded | SweepEnded | CompareEnded | PairsEnded | DesignEnded | PlanEnded;
type StudyEnd = StudyEnded | StudyStopped;

// A study file read: the study, its options in the script's spelling, and each field's text
// by the field's name (an empty text: a field the file leaves out).
interface StudyRead {
  study: StudyName;
  options: { [name: string]: Json };
  fields: { [name: string]: string };
}

// ---- every call: its request's fields (beside `call`) and its reply ----

interface VokCalls {
  vocabulary: { request: {}; reply: Vocabulary };
  run: { request: { options: GivenOptions }; reply: RunResult };
  study_begin: {
    request: { study: string; options: GivenOptions; syntax?: Syntax; keep?: boolean };
    reply: StudyBegun;
  };
  study_block: { request: { workers: number }; reply: NextBlock };
  scenarios: { request: Omit<ScenariosRequest, 'call'>; reply: ScenariosHeld };
  rows: { request: Omit<RowsRequest, 'call'>; reply: RowsReply };
  totals: { request: Omit<TotalsRequest, 'call'>; reply: TotalsReply };
  fold: { request: { block: number; address: number; numbers: number }; reply: { folded_runs: number } };
  study_stop: { request: {}; reply: {} };
  study_end: { request: {}; reply: StudyEnd };
  // `study` as a link gave it, which the module refuses where it names no study.
  window_mixes: {
    request: { study: string | string[] | undefined; options: GivenOptions; syntax?: Syntax };
    reply: WindowMixes;
  };
  study_csv: { request: {}; reply: { csv: string } };
  // A study file's text, or its object as a script parsed it; the file of the study played last.
  study_read: { request: { text: string } | { file: unknown }; reply: StudyRead };
  study_file: { request: {}; reply: { study: StudyName; first_seed: number; text: string } };
  link_read: { request: { pairs: LinkPairs }; reply: { speed: number; start: boolean } };
  link: { request: {}; reply: { pairs: LinkPairs } };
  status: { request: {}; reply: WindowStatus };
  mixes: { request: {}; reply: MixState[] };
  last_run: { request: {}; reply: LastRun };
  text_boxes: { request: {}; reply: [x: number, y: number, width: number, height: number][] };
}
type CallName = keyof VokCalls;
type CallRequest<C extends CallName> = { call: C } & VokCalls[C]['request'];
// The fields ModuleCalls.request takes beside the call: none where every field may be left out.
type CallFields<C extends CallName> = {} extends VokCalls[C]['request'] ? [fields?: VokCalls[C]['request']]
                                                                       : [fields: VokCalls[C]['request']];

// ---- the study workers ----

// A worker to the page: the vocabulary's reply, that it holds a study's scenarios, a block's
// rows or totals, or the error as the module answered it.
type WorkerReply = Vocabulary | ScenariosHeld | WorkerRows | ErrorReply;

// ---- the module ----

// The options the page hands VokSimModule (a worker's are in worker_scope.d.ts).
interface VokModuleOptions {
  vokCanvas?: HTMLCanvasElement;
  vokOnState?: (state: WindowState) => void;
  vokOnFocus?: (name: string) => void;
  vokOnBeep?: () => void;
  print?: (text: string) => void;
  printErr?: (text: string) => void;
  instantiateWasm?: WasmInstantiator;
}
