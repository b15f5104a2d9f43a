#!/usr/bin/env bash
# Checks the house rules a machine can check: every C++ file is formatted by the project's
# .clang-format, and no include runs from a lower layer to a higher one. Prints what breaks
# a rule and exits 1; prints nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

# The folders each layer may include from, bottom to top; the front ends (app, cli, python
# and web) stand side by side and never include one another. The study needs none of the
# window's handlers (control). Tests and benchmarks may use all.
declare -A allowed=(
  [platform]="platform"
  [geometry]="platform geometry"
  [sim]="platform geometry sim"
  [results]="platform geometry sim results"
  [control]="platform geometry sim results control"
  [study]="platform geometry sim results study"
  [request]="platform geometry sim results study request"
  [media]="platform geometry sim results control study request media"
  [app]="platform geometry sim results control app"
  [cli]="platform geometry sim results control study request media cli"
  [python]="platform geometry sim results control study request media python"
  [web]="platform geometry sim results control study request web"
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

# The study library is plain C++, and Python is no command line: neither names CLI11, Qt,
# pybind11 or the codecs where it should not.
forbidden_in() {  # folder, pattern, what
  local hits
  hits=$(grep -rlE "$2" "$1" --include='*.h' --include='*.cpp' 2>/dev/null || true)
  if [[ -n $hits ]]; then
    echo "$1 must not include $3:" $hits
    failed=1
  fi
}
for library in study request; do
  forbidden_in "$library" '#include <(CLI/|Q[A-Z]|pybind11/|libav|gif_lib)' "CLI11, Qt, pybind11, FFmpeg or giflib"
done
forbidden_in python '#include <CLI/' "CLI11"
# The core compiles for the browser as it is: only web/ knows emscripten.
for core in platform geometry sim results control study request; do
  forbidden_in "$core" '#include <emscripten|__EMSCRIPTEN__|EMSCRIPTEN' "emscripten or a test for it"
done
forbidden_in web '#include <(CLI/|Q[A-Z]|pybind11/|libav|gif_lib)' "CLI11, Qt, pybind11, FFmpeg or giflib"
# CLI11 costs seconds in every file that includes it: a cli/ header declares CLI::App instead,
# but for the parser itself (command_line.h holds one).
for header in cli/*.h; do
  [[ $header == cli/command_line.h ]] && continue
  if grep -qE '#include <CLI/' "$header"; then
    echo "$header must not include CLI11: declare CLI::App and CLI::Option, and include it in the .cpp"
    failed=1
  fi
done

exit "$failed"
