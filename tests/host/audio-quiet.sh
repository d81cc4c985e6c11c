#!/usr/bin/env bash
# The game in a window on a virtual display, with or without a sound device: what the sound
# libraries print while they look for a device is held back, so standard error holds at most the
# game's own line about the audio.
#   audio-quiet.sh ARCADE DATA_DIR
set -uo pipefail
arcade=$1 data=$2
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "audio-quiet: Xvfb is not installed; skipped"
  exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$here/run-under-xvfb.sh" "$arcade" --frames 5 --scale 1 --data-dir "$data" >/dev/null 2>"$err"
rc=$?
if [ $rc -ne 0 ]; then
  echo "audio-quiet: the run ended with status $rc" >&2
  cat "$err" >&2
  exit 1
fi
noise=$(grep -c -E '^(ALSA lib|Cannot connect to server|jack|pulse)' "$err")
lines=$(grep -c -i 'audio device' "$err")
if [ "$noise" -ne 0 ] || [ "$lines" -gt 1 ]; then
  echo "audio-quiet: the sound libraries' noise reached standard error:" >&2
  cat "$err" >&2
  exit 1
fi
exit 0
