#!/usr/bin/env bash
# Builds the page: the core in WebAssembly (CMake preset "web", Debian's emscripten) and the
# page around it, into one static folder that any file server can serve as it is.
# Usage: bash scripts/build-web.sh [OUT_DIR]   (default build/web)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/web}"

# Debian's emscripten finds its own JavaScript modules only through NODE_PATH when the node
# on PATH is not Debian's.
export NODE_PATH=/usr/share/nodejs
if ! command -v emcc >/dev/null; then
  echo "build-web.sh: emcc is missing: run scripts/install-deps.sh (it installs emscripten)" >&2
  exit 1
fi
cmake --preset web >/dev/null
cmake --build --preset web

# Into a fresh folder beside the target, then moved into place: never half a site.
mkdir -p "$(dirname "$out")"
staging="$(mktemp -d "$(dirname "$out")/.web-staging.XXXXXX")"
trap 'rm -rf "$staging"' EXIT
cp -r web/site/. "$staging/"
cp build/web-cmake/web/vok_sim_web.js build/web-cmake/web/vok_sim_web.wasm "$staging/"
chmod 755 "$staging"
rm -rf "$out"
mv "$staging" "$out"
trap - EXIT
echo "The page is in $out/"
