#!/usr/bin/env bash
# Installs what is missing (Debian's emscripten among it), builds the page and serves it on the
# loopback: open the address it prints.
# Usage: bash scripts/web.sh [PORT]   (default 8000)
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-8000}"
bash scripts/install-deps.sh
bash scripts/build-web.sh build/web
echo "Serving the page at http://127.0.0.1:$port/ (Ctrl+C stops it)"
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 "$port" -d build/web
