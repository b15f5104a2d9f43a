#!/usr/bin/env bash
# Installs the built Python module for Debian's /usr/bin/python3 and checks that it imports
# from any folder with nothing set by hand. Usage: bash scripts/install-python-module.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --install build/release --component python >/dev/null
(cd / && env -u PYTHONPATH /usr/bin/python3 -c "import vok_sim; vok_sim.run(0)") ||
  { echo "vok_sim does not import after installing it" >&2; exit 1; }
