#!/usr/bin/env bash
# Installs what is missing, checks the house rules (formatting, layers), builds, and runs
# every test: once optimised, with pytest of the Python module and the page's tests in a
# real browser, then once more under AddressSanitizer and UndefinedBehaviorSanitizer, where
# any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-house.sh

cmake --preset release >/dev/null
cmake --build --preset release
bash scripts/install-python-module.sh
ctest --preset release  # pytest of the Python module included

# The page, built with emscripten and checked in headless Chromium against vok-sim above.
bash scripts/build-web.sh build/web
/usr/bin/python3 -m pytest -q tests/web

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize
