#!/usr/bin/env bash
# Installs what is missing, checks the house rules (formatting, layers) and the page's scripts
# (TypeScript's checker and ESLint), builds, and runs every test: once optimised, with pytest
# of the Python module and the page's tests in a real browser, then once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-house.sh
bash scripts/check-page-js.sh

# Qt wants a private runtime folder; without one it warns in every test that draws.
# What is left to clear away at the end, however the run ends.
runtime_made="" webkit_run="" sanitized_build="" package_run="" logs=""
clean_up() {
  [[ -n "$webkit_run" ]] && kill "$webkit_run" 2>/dev/null
  [[ -n "$package_run" ]] && kill "$package_run" 2>/dev/null
  [[ -n "$sanitized_build" ]] && kill -- "-$sanitized_build" 2>/dev/null
  rm -rf "$runtime_made" "$logs"
}
trap clean_up EXIT
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d)  # mode 0700, as Qt asks
  export XDG_RUNTIME_DIR
  runtime_made=$XDG_RUNTIME_DIR
fi

# Each heading says how far into the run it starts, so a slow stage shows in the log.
heading() { printf '\n== %s (%d min %02d s in)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

logs=$(mktemp -d)
heading "Release build"
cmake --preset release >/dev/null
cmake --build --preset release
bash scripts/install-built.sh

# The sanitized build starts now at the lowest priority, in a process group of its own: it takes
# only what the stages up to the page's tests leave idle (their tests wait on browsers, the
# Debian root on its downloads), and gets its full share once they are done. (Not setsid: a
# session of its own is a scheduling group of its own, where nice no longer yields to the rest.)
cmake --preset sanitize >/dev/null
set -m
nice -n 19 cmake --build --preset sanitize >"$logs/sanitized-build.log" 2>&1 &
sanitized_build=$!
set +m
heading "Release tests: the library, vok-sim, the window and the Python module's pytest (ctest)"
ctest --preset release

heading "Installed: the wheel in a fresh virtual environment, the Debian package in a clean Debian 12 root"
# The Debian root waits mostly on its downloads: it is made beside the wheel's build.
bash scripts/test-package.sh >"$logs/package.log" 2>&1 &
package_run=$!
wheel_status=0
bash scripts/test-wheel.sh || wheel_status=$?
package_status=0
wait "$package_run" || package_status=$?
package_run=""
cat "$logs/package.log"
((wheel_status == 0)) || { echo "the wheel's test failed (status $wheel_status)" >&2; exit "$wheel_status"; }
((package_status == 0)) || { echo "the Debian package's test failed (status $package_status)" >&2; exit "$package_status"; }

heading "The page: built with emscripten, checked against vok-sim in Chromium, Firefox ESR and WebKitGTK (pytest tests/web)"
bash scripts/build-web.sh build/web
# WebKit's run, the longest of the three, goes on beside the other two engines' (one after the
# other) and is reported at the end: their tests wait on the browsers much of the time, and on
# two cores the two runs at once took a sixth less than one after the other. The tables of
# passed tests, engine by test file, come again there too.
webkit_log="$logs/webkit.log"
VOK_WEB_TABLE="$logs/webkit.table" /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/web \
  --engine webkit >"$webkit_log" 2>&1 &
webkit_run=$!
VOK_WEB_TABLE="$logs/others.table" /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/web \
  --engine chromium,firefox

heading "Sanitized build (AddressSanitizer, UndefinedBehaviorSanitizer), with the page's tests in WebKitGTK beside it"
renice -n 0 -g "$sanitized_build" >/dev/null 2>&1 || true  # its full share from here on
build_status=0
wait "$sanitized_build" || build_status=$?
sanitized_build=""
cat "$logs/sanitized-build.log"
((build_status == 0)) || { echo "the sanitized build failed (status $build_status)" >&2; exit "$build_status"; }
heading "Sanitized tests (ctest)"
ctest --preset sanitize

heading "The page in WebKitGTK (pytest tests/web --engine webkit, run beside the other engines and the sanitized build and tests)"
webkit_status=0
wait "$webkit_run" || webkit_status=$?
webkit_run=""
cat "$webkit_log"

heading "The page's tests by engine"
cat "$logs/others.table" "$logs/webkit.table" 2>/dev/null || true
if ((webkit_status == 0)); then
  heading "Every test passed"
fi
exit "$webkit_status"
