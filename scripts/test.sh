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
# What is left to clear away at the end, however the run ends.
runtime_made="" webkit_run="" page_tables=""
clean_up() {
  [[ -n "$webkit_run" ]] && kill "$webkit_run" 2>/dev/null
  rm -rf "$runtime_made" "$page_tables"
}
trap clean_up EXIT
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d)  # mode 0700, as Qt asks
  export XDG_RUNTIME_DIR
  runtime_made=$XDG_RUNTIME_DIR
fi

heading() { printf '\n== %s\n' "$1"; }

heading "Release build"
cmake --preset release >/dev/null
cmake --build --preset release
bash scripts/install-built.sh
heading "Release tests: the library, vok-sim, the window and the Python module's pytest (ctest)"
ctest --preset release

heading "Installed: the wheel in a fresh virtual environment, the Debian package in a clean Debian 12 root"
bash scripts/test-wheel.sh
bash scripts/test-package.sh

heading "The page: built with emscripten, checked against vok-sim in Chromium, Firefox ESR and WebKitGTK (pytest tests/web)"
bash scripts/build-web.sh build/web
# WebKit's driver takes about a second for every action, so its run of the page's tests goes
# on beside the rest (the sanitized build and tests keep the processors busy meanwhile) and is
# reported at the end. The tables of passed tests, engine by test file, come again there too.
page_tables=$(mktemp -d)
webkit_log="$page_tables/webkit.log"
VOK_WEB_TABLE="$page_tables/webkit.table" /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/web \
  --engine webkit >"$webkit_log" 2>&1 &
webkit_run=$!
VOK_WEB_TABLE="$page_tables/others.table" /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/web \
  --engine chromium,firefox

heading "Sanitized build (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
heading "Sanitized tests (ctest)"
ctest --preset sanitize

heading "The page in WebKitGTK (pytest tests/web --engine webkit, run beside the sanitized tests)"
webkit_status=0
wait "$webkit_run" || webkit_status=$?
webkit_run=""
cat "$webkit_log"

heading "The page's tests by engine"
cat "$page_tables/others.table" "$page_tables/webkit.table" 2>/dev/null || true
exit "$webkit_status"
