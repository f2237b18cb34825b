#!/usr/bin/env bash
# korvane-map --watch under Wine, through the same scripted edits as the Linux viewer: a saved
# ground record and a half-written table, each reloaded while the area plays on.
# Usage: watch_wine.sh VIEWER GENERATOR WATCH_SCRIPT
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 VIEWER GENERATOR WATCH_SCRIPT" >&2
  exit 2
fi
viewer="$1" generator="$2" script="$3"

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-win32-watch.XXXXXX")
trap 'rm -rf "$work"' EXIT
# exec: the script's kill reaches the viewer itself.
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$viewer" >"$work/viewer"
chmod +x "$work/viewer"
bash "$script" "$work/viewer" "$generator"
