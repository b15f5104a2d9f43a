#!/usr/bin/env bash
# Installs what the release build made, as the README's examples call it: `vok-sim` in
# /usr/local/bin (its picture module in /usr/local/lib/vok-sim/, where it looks) and the
# Python module for Debian's /usr/bin/python3. Checks that both work from any folder with
# nothing set by hand. Usage: bash scripts/install-built.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --install build/release --component programs --prefix /usr/local >/dev/null
cmake --install build/release --component python >/dev/null
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
(cd "$folder" && env -u VOK_SIM_MEDIA PATH=/usr/local/bin:/usr/bin:/bin vok-sim run --seed 0 --png p.png >/dev/null) ||
  { echo "vok-sim does not run from /usr/local/bin after installing it" >&2; exit 1; }
(cd / && env -u PYTHONPATH /usr/bin/python3 -c "import vok_sim; vok_sim.run(0)") ||
  { echo "vok_sim does not import after installing it" >&2; exit 1; }
