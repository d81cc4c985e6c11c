#!/usr/bin/env bash
# Runs a command on a private virtual display: Xvfb picks a free display number itself
# (-displayfd), so parallel tests never collide, and it is stopped when the command ends.
# XVFB_SCREEN sets the display's size (default 1280x1024x24). On a loaded machine the server can
# take long to start and to answer: both are waited for (a minute each) before the command runs.
# Exits 77 (the tests' skip) only where no Xvfb is installed at all.
set -uo pipefail

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "run-under-xvfb: Xvfb is not installed (scripts/install-deps.sh installs it)" >&2
  exit 77
fi

dir=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb_pid=$!

for _ in $(seq 1 600); do
  [ -s "$dir/display" ] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "run-under-xvfb: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -s "$dir/display" ]; then
  echo "run-under-xvfb: Xvfb gave no display number in 60 s" >&2
  exit 1
fi

export DISPLAY=":$(head -n1 "$dir/display")"
unset WAYLAND_DISPLAY
# The server has said its number; wait until it answers a client too.
if command -v xdpyinfo >/dev/null 2>&1; then
  answered=""
  for _ in $(seq 1 600); do
    if xdpyinfo >/dev/null 2>&1; then
      answered=1
      break
    fi
    sleep 0.1
  done
  if [ -z "$answered" ]; then
    echo "run-under-xvfb: the display $DISPLAY did not answer in 60 s" >&2
    exit 1
  fi
fi
"$@"
