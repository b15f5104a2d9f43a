#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator's window. Without a display
# (a bare server, say) the window opens on a virtual display instead; see
# scripts/screenshot.sh for a way to look at it there.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
# Only what the window needs, and vok-sim with the Python module: the tests and benchmarks
# are built by scripts/test.sh.
cmake --build --preset release --target vok_sim_2001 vok-sim vok_sim_media vok_sim_core vok_sim_media_in_package
bash scripts/install-built.sh  # vok-sim on the PATH, import vok_sim for /usr/bin/python3

program=./build/release/app/vok_sim_2001
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program"
fi
echo "No display: starting the window on a virtual X display (Xvfb). Stop it with Ctrl+C." >&2
exec xvfb-run --auto-servernum --server-args="-screen 0 1400x1050x24" "$program"
