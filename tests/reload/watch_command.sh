#!/usr/bin/env bash
# korvane-map --watch as started from the command line, headless and paced: while area 16
# plays, a ground record is saved, then the table is saved half written; each is reloaded,
# and the viewer plays on.
# Usage: watch_command.sh VIEWER GENERATOR
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 VIEWER GENERATOR" >&2
  exit 2
fi
viewer="$1" generator="$2"
readonly Area=16
readonly Reloaded="korvane-map: reloaded ground_chr_data.csv"
# Deadlines, in seconds: generous, for a loaded machine. The first start writes the masks.
readonly PlayingS=60 ReloadS=30

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-watch-command.XXXXXX")
viewer_pid=""
cleanup() {
  exec 3>&- 2>/dev/null
  if [ -n "$viewer_pid" ] && kill -0 "$viewer_pid" 2>/dev/null; then kill "$viewer_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- standard error of the viewer:" >&2
  cat "$work/err" >&2
  exit 1
}

# Waits until `count` lines of the file hold the text, or fails after the deadline.
wait_for_line() {
  local file="$1" line="$2" count="$3" seconds="$4" what="$5"
  local tenths=$((seconds * 10))
  while [ "$(grep -cF -- "$line" "$file" 2>/dev/null)" -lt "$count" ]; do
    kill -0 "$viewer_pid" 2>/dev/null || fail "the viewer ended before $what"
    tenths=$((tenths - 1))
    [ "$tenths" -gt 0 ] || fail "no $what within ${seconds} s"
    sleep 0.1
  done
}

"$generator" "$work/demo" >/dev/null || fail "the demo data could not be made"
mkfifo "$work/input"
"$viewer" --headless --watch --data "$work/demo" <"$work/input" >"$work/out" 2>"$work/err" &
viewer_pid=$!
exec 3>"$work/input"
printf '%s\n' "$Area" >&3

# The rows of area 16 are labelled from 255 down: a label on standard output means it plays.
wait_for_line "$work/out" "AREA=$Area" 1 "$PlayingS" "prompt answered"
sleep 1

table="$work/demo/ground_chr_data.csv"
sed -i '2s/^\([^,]*,[^,]*,[^,]*,\)[0-9]*/\112/' "$table"
wait_for_line "$work/err" "$Reloaded" 1 "$ReloadS" "reload of the edit"

# Half written: cut inside a record, with a byte no field has.
head -c 150 "$table" >"$work/half" && printf '\001' >>"$work/half"
cp "$work/half" "$table"
wait_for_line "$work/err" "$Reloaded" 2 "$ReloadS" "reload of the half-written table"
sleep 1
kill -0 "$viewer_pid" 2>/dev/null || fail "the viewer ended on a half-written table"
echo "PASS"
