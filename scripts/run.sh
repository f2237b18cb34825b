#!/usr/bin/env bash
# Builds the viewer, makes the demo data once (under the build folder) and plays it in a
# window. Where no display can be opened it plays area 16 headless instead.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

DEMO="$KORVANE_BUILD/demo"
VIEWER="$KORVANE_BUILD/core/korvane-map"
if [ ! -d "$DEMO" ]; then
  "$KORVANE_BUILD/tools/demo_data/korvane-demo-data" "$DEMO"
fi

status=0
"$VIEWER" --data "$DEMO" || status=$?
if [ "$status" -ne 1 ]; then
  exit "$status"
fi

PREVIEW="$KORVANE_BUILD/preview"
echo "No display can be opened: playing area 16 headless and unpaced instead."
echo "Every 8th frame goes to $PREVIEW as a PNG file."
rm -rf "$PREVIEW"
start=$(date +%s%N)
printf '16\n' | "$VIEWER" --data "$DEMO" --headless --unpaced --capture "$PREVIEW" --capture-every 8 >/dev/null
end=$(date +%s%N)
elapsed_ms=$(( (end - start) / 1000000 ))
echo "Wrote $(ls "$PREVIEW" | wc -l) PNG files; the whole run took $((elapsed_ms / 1000)).$(printf %03d $((elapsed_ms % 1000))) s."
