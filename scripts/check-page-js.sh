#!/usr/bin/env bash
# Checks the page's scripts: TypeScript's checker over their JSDoc types (strict, checkJs) and
# ESLint, both at the lockfile's versions, over the files web/tsconfig.json (the page) and
# web/tsconfig.worker.json (its workers) list. A file joins a list once it passes. Prints what
# fails and exits 1; prints nothing else.
set -euo pipefail
cd "$(dirname "$0")/../web"
bash ../scripts/install-web-packages.sh

failed=0
for config in tsconfig.json tsconfig.worker.json; do
  node_modules/.bin/tsc -p "$config" || failed=1
done
mapfile -t checked < <(node -e '
  for (const config of ["tsconfig.json", "tsconfig.worker.json"])
    for (const file of JSON.parse(require("fs").readFileSync(config, "utf8")).files)
      if (file.endsWith(".js")) console.log(file);')
node_modules/.bin/eslint --max-warnings 0 "${checked[@]}" || failed=1
exit "$failed"
