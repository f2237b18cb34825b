#!/usr/bin/env bash
# The headless viewer under Wine reads and writes its standard streams byte for byte: a 0x1A
# byte (end of file to the C runtime in text mode) and a CR LF line still answer AREA=, and
# the text it mirrors keeps its LF line ends (text mode would write CR LF).
# Usage: binary_input.sh VIEWER GENERATOR
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 VIEWER GENERATOR" >&2
  exit 2
fi
viewer="$1" generator="$2"

fail() {
  echo "FAIL: $*"
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-win32-binary.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$generator" "$work/demo" >/dev/null || fail "the demo data generator failed"

printf '\x1a16\r\n' | wine "$viewer" --headless --unpaced --data "$work/demo" \
  >"$work/out" 2>"$work/err" || fail "the viewer failed: $(tail -n 3 "$work/err")"
grep -q ' [1-9][0-9]* frames presented' "$work/err" ||
  fail "the answer did not reach the prompt: $(tail -n 1 "$work/err")"
grep -q 'AREA=16$' "$work/out" || fail "the prompt and its echo are not in the output"
if grep -q $'\r' "$work/out"; then fail "the output has CR bytes"; fi
echo "0x1A and CR LF read as they are: $(grep -o '[0-9]* frames presented' "$work/err")"
