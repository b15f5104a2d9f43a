#!/usr/bin/env bash
# Makes the plots the user's guide shows (batch.png, sweep.png, compare.png, compare_several.png)
# with the commands the guide gives, into FOLDER (default build/docs; `docs` refreshes the guide's own).
# Usage: bash scripts/doc-plots.sh [FOLDER] (after a release build).
set -euo pipefail
cd "$(dirname "$0")/.."
vok_sim=./build/release/cli/vok-sim
folder=${1:-build/docs}
mkdir -p "$folder"

"$vok_sim" batch --runs 100000 --seed 0 --plot "$folder/batch.png" >/dev/null
"$vok_sim" sweep --approach W --straight 0:100:5 --runs 400 --seed 1 --plot "$folder/sweep.png" >/dev/null
"$vok_sim" compare --b W=60/20/13 --runs 1000 --seed 1 --plot "$folder/compare.png" >/dev/null
"$vok_sim" compare --b W=60/20/13 --b W=80/10/7 --b W=40/30/20 --runs 1000 --seed 1 \
  --plot "$folder/compare_several.png" >/dev/null
echo "wrote $folder/batch.png, $folder/sweep.png, $folder/compare.png and $folder/compare_several.png"
