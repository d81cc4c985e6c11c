#!/usr/bin/env bash
# Runs a program that opens a window titled NAME, reads that window's size from the X server
# while the program runs, and passes when the size is WxH, the program ends with status 0 and
# its standard error says SAYS (when not empty):
#   window-size.sh NAME WxH SAYS -- COMMAND...
set -uo pipefail
name="$1"; want="$2"; says="$3"; shift 3
[ "${1:-}" = "--" ] && shift
err=$(mktemp)
"$@" 2>"$err" &
pid=$!
size=""
for _ in $(seq 1 1200); do
  if info=$(xwininfo -name "$name" 2>/dev/null); then
    w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    size="${w}x${h}"
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
wait "$pid"
rc=$?
cat "$err" >&2
echo "window-size: the window was ${size:-never seen}, the program ended with status $rc"
ok=0
[ "$size" = "$want" ] || { echo "window-size: expected a ${want} window" >&2; ok=1; }
[ "$rc" -eq 0 ] || ok=1
if [ -n "$says" ] && ! grep -qF -- "$says" "$err"; then
  echo "window-size: standard error does not say '$says'" >&2; ok=1
fi
rm -f "$err"
exit $ok
