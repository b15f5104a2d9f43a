#!/usr/bin/env bash
# Checks the house rules a machine can check: every C++ file is formatted by the project's
# .clang-format, and no include runs from a lower layer to a higher one. Prints what breaks
# a rule and exits 1; prints nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

# The folders each layer may include from, bottom to top. Tests and benchmarks may use all.
declare -A allowed=(
  [platform]="platform"
  [geometry]="platform geometry"
  [sim]="platform geometry sim"
  [results]="platform geometry sim results"
  [control]="platform geometry sim results control"
  [app]="platform geometry sim results control app"
  [tools]="platform geometry sim results control tools"
  [python]="platform geometry sim results control tools python"
)

mapfile -t sources < <(git ls-files '*.h' '*.cpp' 2>/dev/null || find . -path ./build -prune -o \( -name '*.h' -o -name '*.cpp' \) -print)
failed=0

if ! clang-format --dry-run --Werror "${sources[@]}" 2>/dev/null; then
  echo "Not formatted by .clang-format (run: clang-format -i FILE):"
  for file in "${sources[@]}"; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || echo "  $file"
  done
  failed=1
fi

for file in "${sources[@]}"; do
  layer=${file%%/*}
  [[ -v "allowed[$layer]" ]] || continue
  while IFS= read -r included; do
    target=${included%%/*}
    [[ -v "allowed[$target]" ]] || continue
    if [[ " ${allowed[$layer]} " != *" $target "* ]]; then
      echo "Layer broken: $file includes \"$included\" ($layer may include only from: ${allowed[$layer]})"
      failed=1
    fi
  done < <(sed -n -E 's/^#include "([^"]+)".*/\1/p' "$file")
done

exit "$failed"
