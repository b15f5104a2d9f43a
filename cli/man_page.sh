#!/usr/bin/env bash
# Writes vok-sim(1) from the program's own --help and --version with help2man, with a section
# for each command made from that command's --help, so that the page cannot drift from the
# program. Usage: man_page.sh VOK_SIM OUTPUT
set -euo pipefail
program=$1 output=$2
include=$(mktemp)
trap 'rm -f "$include"' EXIT

# The commands, as the program's help lists them under "Subcommands:".
mapfile -t commands < <("$program" --help | sed -n '/^Subcommands:/,/^$/{/^  [a-z]/s/^  \([a-z][a-z-]*\).*/\1/p}')
((${#commands[@]})) || { echo "man_page.sh: $program --help lists no commands" >&2; exit 1; }

# Each command's help as it prints it, with roff's control characters made plain text.
roff_text() { sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"; }
{
  echo "[COMMANDS]"
  for command in "${commands[@]}"; do
    echo ".SS \"vok-sim $command\""
    echo ".nf"
    "$program" "$command" --help | roff_text
    echo ".fi"
  done
  echo "[SEE ALSO]"
  echo ".BR vok-sim-window (1)"
} >"$include"

help2man --no-info --section=1 --name="the crossing simulator VOK_SIM_2001 without its window" \
  --include="$include" --output="$output.tmp" "$program"
mv "$output.tmp" "$output"
