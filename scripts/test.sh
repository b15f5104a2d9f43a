#!/usr/bin/env bash
# Installs what is missing, checks the house rules (formatting, layers), builds, and runs
# every test: once optimised, with pytest of the Python module, then once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/check-house.sh

cmake --preset release >/dev/null
cmake --build --preset release
bash scripts/install-python-module.sh
ctest --preset release  # pytest of the Python module included

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize
