#!/usr/bin/env bash
# Installs what is missing, checks the house rules (formatting, layers), builds, and runs
# every test: once optimised, with pytest of the Python module and the page's tests in a
# real browser, then once more under AddressSanitizer and UndefinedBehaviorSanitizer, where
# any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-house.sh

# Qt wants a private runtime folder; without one it warns in every test that draws.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d)  # mode 0700, as Qt asks
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

heading() { printf '\n== %s\n' "$1"; }

heading "Release build"
cmake --preset release >/dev/null
cmake --build --preset release
bash scripts/install-built.sh
heading "Release tests: the library, vok-sim, the window and the Python module's pytest (ctest)"
ctest --preset release

heading "The page: built with emscripten, checked against vok-sim in Chromium, Firefox ESR and WebKitGTK (pytest tests/web)"
bash scripts/build-web.sh build/web
# Its table of passed tests, engine by test file, comes again at the very end.
page_table=$(mktemp)
VOK_WEB_TABLE="$page_table" /usr/bin/python3 -m pytest -q tests/web --engine chromium,firefox,webkit

heading "Sanitized build (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
heading "Sanitized tests (ctest)"
ctest --preset sanitize

heading "The page's tests by engine"
cat "$page_table"
rm -f "$page_table"
