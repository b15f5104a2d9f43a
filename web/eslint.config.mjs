// ESLint for the page's scripts: the files TypeScript checks (tsconfig.json for the page,
// tsconfig.worker.json for its workers), so that both tools cover the same list, kept once.
import { readFileSync } from 'node:fs';

import js from '@eslint/js';
import globals from 'globals';

const checked = (config) => JSON.parse(readFileSync(new URL(config, import.meta.url), 'utf8'))
  .files.filter((file) => file.endsWith('.js'));

export default [
  js.configs.recommended,
  {
    files: checked('./tsconfig.json'),
    languageOptions: { ecmaVersion: 2022, sourceType: 'module', globals: globals.browser },
  },
  // Loaded first, as a classic script (index.html), so that it collects even a module's failure.
  { files: ['site/errors.js'], languageOptions: { sourceType: 'script' } },
  {
    files: checked('./tsconfig.worker.json'),
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'script',
      globals: { ...globals.worker, ...globals.serviceworker },
    },
  },
  // A study worker's module, which importScripts defines (types/worker_scope.d.ts).
  { files: ['site/study_worker.js'], languageOptions: { globals: { VokSimModule: 'readonly' } } },
];
