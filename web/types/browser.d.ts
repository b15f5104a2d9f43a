// What browsers offer beyond the types TypeScript knows of them, and what the page's scripts
// put on the window for each other (errors.js, page.js) and find there (vok_sim_web.js).
interface Window {
  webkitAudioContext?: typeof AudioContext;  // WebKit's name for it before Safari 14.1
  vokErrors: string[];  // every error the page met, for tests and curious users (errors.js)
  vokReportError: (reason: unknown) => void;  // records one error as errors.js records the uncaught
  VokSimModule?: (options: VokModuleOptions) => Promise<VokModule>;  // vok_sim_web.js, where it loaded
  vokSim: object;  // the script API (page.js)
}
