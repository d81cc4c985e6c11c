#!/bin/sh
# Runs a command and passes when it ends with the given status, its standard error holds the
# text PRESENT and not the text ABSENT (either may be empty):
#   expect-exit.sh STATUS PRESENT ABSENT -- COMMAND...
want="$1"; present="$2"; absent="$3"; shift 3
[ "$1" = "--" ] && shift
err=$(mktemp)
"$@" >/dev/null 2>"$err"
got=$?
cat "$err" >&2
ok=0
[ "$got" = "$want" ] || { echo "expect-exit: status $got, expected $want" >&2; ok=1; }
if [ -n "$present" ] && ! grep -qF -- "$present" "$err"; then
  echo "expect-exit: standard error does not say '$present'" >&2; ok=1
fi
if [ -n "$absent" ] && grep -qF -- "$absent" "$err"; then
  echo "expect-exit: standard error says '$absent'" >&2; ok=1
fi
rm -f "$err"
exit $ok
