#!/usr/bin/env bash
# Builds the page: the core in WebAssembly (CMake preset "web", Debian's emscripten) and the
# page around it, into one static folder that any file server can serve as it is.
# Usage: bash scripts/build-web.sh [--site-only] [OUT_DIR]   (default build/web)
#   --site-only  copies the page's own files again around the module built last, without
#                building the module (for work on the page's scripts and styles)
set -euo pipefail
cd "$(dirname "$0")/.."
site_only=false
if [[ "${1:-}" == "--site-only" ]]; then
  site_only=true
  shift
fi
out="${1:-build/web}"

# The plotting library the page draws its study plots with, at the lockfile's versions;
# bundled into the site below so that the site needs nothing from elsewhere.
bash scripts/install-web-packages.sh

# Debian's emscripten finds its own JavaScript modules only through NODE_PATH when the node
# on PATH is not Debian's.
export NODE_PATH=/usr/share/nodejs
if ! command -v emcc >/dev/null; then
  echo "build-web.sh: emcc is missing: run scripts/install-deps.sh (it installs emscripten)" >&2
  exit 1
fi
if ! $site_only; then
  cmake --preset web >/dev/null
  cmake --build --preset web
fi

# Into a fresh folder beside the target, then moved into place: never half a site.
mkdir -p "$(dirname "$out")"
staging="$(mktemp -d "$(dirname "$out")/.web-staging.XXXXXX")"
trap 'rm -rf "$staging"' EXIT
cp -r web/site/. "$staging/"
# The types beside some scripts are for the checker (scripts/check-page-js.sh), not for browsers.
find "$staging" -name '*.d.ts' -delete
cp build/web-cmake/web/vok_sim_web.js build/web-cmake/web/vok_sim_web.wasm "$staging/"
mkdir "$staging/vendor"
cp web/node_modules/d3/dist/d3.min.js web/node_modules/@observablehq/plot/dist/plot.umd.min.js "$staging/vendor/"
cp web/node_modules/d3/LICENSE "$staging/vendor/d3.LICENSE"
cp web/node_modules/@observablehq/plot/LICENSE "$staging/vendor/plot.LICENSE"
# The offline copy (sw.js) keeps every file of this build under a name made of their hash: a
# new build changes sw.js itself, and that makes browsers replace the copy on the next visit.
files=$(cd "$staging" && find . -type f ! -name sw.js -printf '%P\n' | LC_ALL=C sort)
if grep -qv '^[A-Za-z0-9._/-]*$' <<<"$files"; then
  echo "build-web.sh: a file name sw.js cannot list as it is: $(grep -v '^[A-Za-z0-9._/-]*$' <<<"$files" | head -1)" >&2
  exit 1
fi
build_hash=$(cd "$staging" && xargs -d '\n' sha256sum <<<"$files" | sha256sum | cut -c1-16)
build_line="const BUILD = { hash: '$build_hash', files: [$(sed "s/.*/'&'/" <<<"$files" | paste -sd, -)] };"
build_marker='^const BUILD = .*// written by scripts/build-web.sh$'
if [[ $(grep -c "$build_marker" "$staging/sw.js") != 1 ]]; then
  echo "build-web.sh: web/site/sw.js has no line 'const BUILD = ...  // written by scripts/build-web.sh'" >&2
  exit 1
fi
awk -v line="$build_line" -v marker="$build_marker" '$0 ~ marker { print line; next } { print }' \
  "$staging/sw.js" >"$staging/sw.js.new"
mv "$staging/sw.js.new" "$staging/sw.js"
chmod 755 "$staging"
rm -rf "$out"
mv "$staging" "$out"
trap - EXIT
echo "The page is in $out/"
