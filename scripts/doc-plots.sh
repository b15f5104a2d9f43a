#!/usr/bin/env bash
# Makes the plots the user's guide shows (docs/batch.png, docs/sweep.png, docs/compare.png) with
# the commands the guide gives. Usage: bash scripts/doc-plots.sh (after a release build).
set -euo pipefail
cd "$(dirname "$0")/.."
vok_sim=./build/release/cli/vok-sim

"$vok_sim" batch --runs 100000 --seed 0 --plot docs/batch.png >/dev/null
"$vok_sim" sweep --approach W --straight 0:100:5 --runs 400 --seed 1 --plot docs/sweep.png >/dev/null
"$vok_sim" compare --b W=60/20/13 --runs 1000 --seed 1 --plot docs/compare.png >/dev/null
echo "wrote docs/batch.png, docs/sweep.png and docs/compare.png"
