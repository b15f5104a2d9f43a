#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulator's window. Without a display
# (a bare server, say) the window opens on a virtual display instead; see
# scripts/screenshot.sh for a way to look at it there.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
# What the install takes (the window, vok-sim, the Python module, the manual pages and the
# completion), so that `cmake --install build/release` works after it; the tests and
# benchmarks are built by scripts/test.sh.
cmake --build --preset release --target vok_sim_installable
bash scripts/install-built.sh  # vok-sim on the PATH with its manual and completion, import vok_sim for /usr/bin/python3

program=./build/release/app/vok_sim_2001
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program"
fi
echo "No display: starting the window on a virtual X display (Xvfb). Stop it with Ctrl+C." >&2
exec xvfb-run --auto-servernum --server-args="-screen 0 1400x1050x24" "$program"
