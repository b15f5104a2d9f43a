#!/usr/bin/env bash
# Makes run.gif, the clip at the top of the README: one whole run with the default mixes,
# every 10th frame at 25 pictures a second, then its results for 3 seconds (about 1 MB), into
# FOLDER (default build/docs; `docs` refreshes the README's own).
# Usage: bash scripts/readme-clip.sh [FOLDER] (after a release build).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/docs}
mkdir -p "$folder"
./build/release/cli/vok-sim run --seed 1 --video "$folder/run.gif" --every 10 --fps 25 --hold 3 >/dev/null
echo "wrote $folder/run.gif ($(stat -c %s "$folder/run.gif") bytes)"
