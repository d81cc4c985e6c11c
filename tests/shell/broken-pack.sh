#!/bin/sh
# Starts a copy of the game whose content file FILE (under assets/Data) is broken, and passes
# when the run ends with status 1 and its standard error names the file:
#   broken-pack.sh ARCADE FILE cut|garbage
set -u
arcade="$1"; file="$2"; how="$3"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The game finds its assets beside the executable: a linked copy of both, the broken file a
# file of its own.
ln "$arcade" "$dir/arcade" 2>/dev/null || cp "$arcade" "$dir/arcade"
cp -rl "$(dirname "$arcade")/assets" "$dir/assets" 2>/dev/null || cp -r "$(dirname "$arcade")/assets" "$dir/assets"
target="$dir/assets/Data/$file"
rm -f "$target"
case "$how" in
  cut) head -c 1000 "$(dirname "$arcade")/assets/Data/$file" > "$target" ;;
  garbage) head -c 5000 /dev/zero | tr '\000' '\377' > "$target" ;;
  *) echo "broken-pack: cut or garbage, not $how" >&2; exit 2 ;;
esac
"$dir/arcade" --headless --frames 300 --data-dir "$dir/data" >/dev/null 2>"$dir/err"
status=$?
cat "$dir/err" >&2
[ "$status" = 1 ] || { echo "broken-pack: status $status, expected 1" >&2; exit 1; }
grep -q "could not start: .*$file" "$dir/err" || { echo "broken-pack: standard error does not name $file" >&2; exit 1; }
