#!/usr/bin/env bash
# Makes docs/run.gif, the clip at the top of the README: one whole run with the default mixes,
# every 10th frame at 25 pictures a second, then its results for 3 seconds (about 1 MB).
# Usage: bash scripts/readme-clip.sh (after a release build).
set -euo pipefail
cd "$(dirname "$0")/.."
./build/release/cli/vok-sim run --seed 1 --video docs/run.gif --every 10 --fps 25 --hold 3 >/dev/null
echo "wrote docs/run.gif ($(stat -c %s docs/run.gif) bytes)"
