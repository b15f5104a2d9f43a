#!/usr/bin/env bash
# Installs the page's npm packages at the lockfile's versions (web/package-lock.json), where
# they are missing or older than the lockfile: the plotting library the page bundles, what its
# tests drive browsers with, and what checks its scripts.
set -euo pipefail
cd "$(dirname "$0")/../web"
if [[ ! -e node_modules/.package-lock.json || package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
