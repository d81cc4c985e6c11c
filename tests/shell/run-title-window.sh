#!/usr/bin/env bash
# The game in its window on a private virtual display, driven by an input script on the virtual
# clock, against the same run headless: both end with status 0, every screenshot of the window
# run is byte for byte the headless one, and the month on the game screen left the slot's
# autosave record in the window run's data folder. Skipped (77) without a virtual display server.
# Usage: run-title-window.sh ARCADE SCRIPT WORKDIR
set -uo pipefail

arcade=$1 script=$2 work=$3
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "title-window: Xvfb is not installed; skipped"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
# The session is an English player's (its panel answers "OK"), whatever the machine's locale.
export LC_ALL=en_US.UTF-8
unset LC_MESSAGES

rm -rf "$work"
mkdir -p "$work"
options=(--virtual-clock --size 240x280 --scale 1 --seed 41 --frames 2650 --script "$script"
         --screenshot-every 100)

# The two runs are independent (each its own data and screenshot folders): they run side by side.
env --unset=DISPLAY --unset=WAYLAND_DISPLAY "$arcade" --headless "${options[@]}" \
  --data-dir "$work/headless/data" --screenshot-dir "$work/headless/shots" >"$work/headless.log" 2>&1 &
headless_pid=$!
"$here/../host/run-under-xvfb.sh" "$arcade" "${options[@]}" \
  --data-dir "$work/window/data" --screenshot-dir "$work/window/shots" >"$work/window.log" 2>&1
window_rc=$?
wait "$headless_pid"
rc=$?
if [ $rc -ne 0 ]; then
  echo "title-window: the headless run ended with status $rc" >&2
  cat "$work/headless.log" >&2
  exit 1
fi
if [ $window_rc -ne 0 ]; then
  echo "title-window: the window run ended with status $window_rc" >&2
  cat "$work/window.log" >&2
  exit 1
fi
if grep -q "running headless instead" "$work/window.log"; then
  echo "title-window: no window was opened" >&2
  cat "$work/window.log" >&2
  exit 1
fi
if ! grep -q 'OK "Window Store" (script)' "$work/window.log"; then
  echo "title-window: the store name was not typed into the new-game panel" >&2
  cat "$work/window.log" >&2
  exit 1
fi

shots=0
for shot in "$work"/headless/shots/*.png; do
  [ -e "$shot" ] || break
  name=$(basename "$shot")
  if ! cmp -s "$shot" "$work/window/shots/$name"; then
    echo "title-window: $name differs between the window and the headless run" >&2
    exit 1
  fi
  shots=$((shots + 1))
done
window_shots=$(find "$work/window/shots" -name '*.png' | wc -l)
if [ "$shots" -lt 20 ] || [ "$window_shots" -ne "$shots" ]; then
  echo "title-window: $shots headless and $window_shots window screenshots" >&2
  exit 1
fi

# Record 3 is the first slot's autosave, written at the first month end on the game screen.
if [ ! -s "$work/window/data/records/0003" ]; then
  echo "title-window: the window run left no autosave record" >&2
  ls -l "$work/window/data/records" >&2
  exit 1
fi
echo "title-window: $shots screenshots the same in the window and headless; autosave written"
