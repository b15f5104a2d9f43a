#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator (one headless run, for now).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/tools/vok-sim run "$@"
