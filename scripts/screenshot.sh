#!/usr/bin/env bash
# Makes a screenshot of the real window on a virtual X display at the end of a run with the
# default mixes, played at full speed: build/docs/screenshot.png, or OUTPUT.png
# (docs/screenshot.png refreshes the guide's). Usage: bash scripts/screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-build/docs/screenshot.png}
mkdir -p "$(dirname "$output")"

bash scripts/install-deps.sh
tools=(xdotool x11-apps imagemagick)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
cmake --preset release >/dev/null
cmake --build --preset release

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1400x1050x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=
cleanup() { [[ -n "$app" ]] && kill "$app" 2>/dev/null; kill "$xvfb" 2>/dev/null; true; }
trap cleanup EXIT
export DISPLAY=$display
sleep 1

./build/release/app/vok_sim_2001 >/dev/null 2>&1 &
app=$!
window=$(xdotool search --sync --name '^VOK_SIM_2001$' | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"  # sets X, Y, WIDTH, HEIGHT

# Speed bar to "Max" (its top): click its slider, then Home.
xdotool mousemove --sync $((X + 953)) $((Y + 308)) click 1 key Home
# START, then wait for the 2000 frames and the results.
xdotool mousemove --sync $((X + 48)) $((Y + 28)) click 1
sleep 10

mkdir -p "$(dirname "$output")"
xwd -root -silent | /usr/bin/convert xwd:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$output"
echo "wrote $output"
