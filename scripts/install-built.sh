#!/usr/bin/env bash
# Installs what the release build made, as the README's examples call it: `vok-sim` in
# /usr/local/bin (its picture module in /usr/local/lib/vok-sim/, where it looks), its manual
# pages and bash completion under /usr/local/share, where man and bash-completion look, and the
# Python module for Debian's /usr/bin/python3. Checks that they work from any folder with
# nothing set by hand. Usage: bash scripts/install-built.sh
set -euo pipefail
cd "$(dirname "$0")/.."
for component in programs manual; do
  cmake --install build/release --component "$component" --prefix /usr/local >/dev/null
done
cmake --install build/release --component python >/dev/null
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
(cd "$folder" && env -u VOK_SIM_MEDIA PATH=/usr/local/bin:/usr/bin:/bin vok-sim run --seed 0 --png p.png >/dev/null) ||
  { echo "vok-sim does not run from /usr/local/bin after installing it" >&2; exit 1; }
[[ $(realpath "$(env MANPATH= PATH=/usr/local/bin:/usr/bin:/bin man -w vok-sim)") == /usr/local/share/man/man1/vok-sim.1.gz ]] ||
  { echo "man vok-sim does not find the page installed in /usr/local/share/man" >&2; exit 1; }
# A login shell loads bash-completion (/etc/profile.d), which finds the completion at the first
# Tab; where a command has none of its own, it falls back to _minimal.
completion=$(bash -lic '_completion_loader vok-sim; complete -p vok-sim' 2>/dev/null || true)
[[ $completion == "complete -F "*" vok-sim" && $completion != *" _minimal "* ]] ||
  { echo "bash does not load the completion installed in /usr/local/share/bash-completion" >&2; exit 1; }
(cd / && env -u PYTHONPATH /usr/bin/python3 -c "import vok_sim; vok_sim.run(0)") ||
  { echo "vok_sim does not import after installing it" >&2; exit 1; }
