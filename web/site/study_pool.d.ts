// The types of study_pool.js for the scripts that use it, while that file is not checked
// itself: once it is, it takes these types in its own JSDoc and this file goes.
import type { ModuleCalls } from './module_calls.js';

export interface StudyStart {
  study?: string;
  options: GivenOptions;
  syntax?: Syntax;
  onProgress?: (runsFolded: number, totalRuns: number | null, workers: number) => void;
  keep?: boolean;
}

export interface RunningStudy {
  promise: Promise<StudyEnd>;
  plan: StudyBegun;
  cancel: () => void;
}

export class StudyPool {
  constructor(calls: ModuleCalls, workerUrl?: string);
  calls: ModuleCalls;
  // The cores the browser says and the most seen to run at once, once a study measured them.
  cores: { said: number; usable: number } | null;
  // Settles once the pool has measured the cores and started its workers, as the page loads.
  warming: Promise<void>;
  start(study: StudyStart): RunningStudy;
  csv(): string;
}
