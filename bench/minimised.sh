#!/usr/bin/env bash
# What a minimised game costs, measured from outside: the game plays level 8 in a 1280x720 window on
# a virtual X display (Xvfb) under a window manager (openbox); xdotool minimises the window and
# restores it, and the CPU seconds the process used (its user and system time in /proc) are read
# over 5 s shown, 5 s minimised and 5 s restored. The window manager's own account of the window
# (WM_STATE) is printed beside each, so that a minimise that did not happen cannot pass unseen.
# Usage: bash bench/minimised.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

source bench/display.sh
bench_prepare "minimised benchmark" "$build" Xvfb openbox xdotool xprop -- tarnvik

work=$(mktemp -d)
xpid= wmpid= gamepid=
cleanup() {
  for p in "$gamepid" "$wmpid" "$xpid"; do
    [ -n "$p" ] && kill "$p" 2> /dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

start_display 1920x1080 "$work/xvfb.log"
openbox > "$work/openbox.log" 2>&1 &
wmpid=$!
sleep 1

# Accepted terms, so that start-up goes straight to the start screen; then level 8.
mkdir -p "$work/data"
echo '{"pierwsze_uruchomienie": false, "zaakceptowano_regulamin": true, "regulamin_wersja": "4"}' > "$work/data/ustawienia.json"
"$build/tarnvik" --window 1280x720 --res-dir "$build/res" --data-dir "$work/data" --scene gra_8 > "$work/game.log" 2>&1 &
gamepid=$!
window=$(xdotool search --sync --onlyvisible --pid "$gamepid" 2> /dev/null | head -n 1)
sleep 4  # start-up and the change into the level

ticks=$(getconf CLK_TCK)
cpu() {  # the process's user and system time so far, in seconds
  awk -v t="$ticks" '{ printf "%.3f", ($14 + $15) / t }' "/proc/$gamepid/stat"
}
state() { xprop -id "$window" WM_STATE 2> /dev/null | awk -F': ' '/window state/ { print $2 }'; }
measure() {  # label
  local before after
  before=$(cpu)
  sleep 5
  after=$(cpu)
  printf '| %-9s | %-8s | %6.2f |\n' "$1" "$(state)" "$(awk -v a="$after" -v b="$before" 'BEGIN { print a - b }')"
}

echo "| window    | WM_STATE | CPU s over 5 s |"
echo "|---|---|---|"
measure shown
xdotool windowminimize --sync "$window"
sleep 1
measure minimised
xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowmap --sync "$window"
sleep 1
measure restored
if ! kill -0 "$gamepid" 2> /dev/null; then
  echo "the game ended during the run:"
  cat "$work/game.log"
  exit 1
fi
