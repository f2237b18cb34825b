#!/usr/bin/env bash
# Takes a picture of the viewer's window playing one area on a private Xvfb server.
# Usage: scripts/screenshot.sh [OUTPUT.png [AREA [OPTION...]]]
# (defaults: docs/screenshot.png, area 5); the options go to the viewer, for example
# scripts/screenshot.sh docs/screenshot_scaled.png 5 --scale 2 --status
# Area 5, with its town, shows the most. Builds nothing: expects a build folder (build/, or
# $KORVANE_BUILD) and makes its demo folder when missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVANE_BUILD:-$root/build}"
output="${1:-$root/docs/screenshot.png}"
area="${2:-5}"
viewer_options=("${@:3}")
# shellcheck source=tests/window_e2e/x_session.sh
source "$root/tests/window_e2e/x_session.sh"

readonly Title="KORVANE MAP"
# The map enters one 8-pixel row every 8 frames of about 34 ms: after 11 s the screen's 36
# rows are all in and the first objects are on their way.
readonly PlaySeconds=11
readonly XvfbStartS=10 WindowS=15 PromptS=60

viewer="$build/core/korvane-map"
generator="$build/tools/demo_data/korvane-demo-data"
demo="$build/demo"
for program in "$viewer" "$generator"; do
  if [ ! -x "$program" ]; then
    echo "$program is missing: build first (scripts/setup.sh builds into build/)." >&2
    exit 1
  fi
done
if ! [[ "$area" =~ ^[0-9]+$ ]] || [ "$area" -lt 1 ] || [ "$area" -gt 16 ]; then
  echo "The area is a number from 1 to 16, not \"$area\"." >&2
  exit 1
fi
if [ ! -d "$demo" ]; then
  "$generator" "$demo"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-screenshot.XXXXXX")
viewer_pid=""
cleanup() {
  if [ -n "$viewer_pid" ]; then
    kill "$viewer_pid" 2>/dev/null || true
    wait "$viewer_pid" 2>/dev/null || true
  fi
  xsession_stop
  rm -rf "$work"
}
trap cleanup EXIT

if ! xsession_start "$work" "$XvfbStartS"; then
  echo "No X server: $XSESSION_ERROR" >&2
  exit 1
fi
"$viewer" --data "$demo" "${viewer_options[@]}" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
window=$(xsession_wait_window "$Title" "$WindowS") || {
  echo "No window titled \"$Title\" appeared." >&2
  exit 1
}
read -r x y < <(xsession_client_origin "$window")
# A scaled window shows the caret the prompt wait looks for as many times larger; the size is
# read again on each try, as the window may still be growing to its scale.
deadline=$(xsession_deadline "$PromptS")
until {
  read -r width height < <(xsession_client_size "$window")
  scale=$((width / 512))
  XSESSION_CARET_GEOMETRY="$((2 * scale))x$((16 * scale))+$((40 * scale))+0"
  xsession_wait_prompt "$x" "$y" 1
}; do
  xsession_before "$deadline" || {
    echo "The viewer showed no AREA= prompt." >&2
    exit 1
  }
done
xdotool windowfocus --sync "$window"
xdotool type "$area"
xdotool key Return
sleep "$PlaySeconds"

mkdir -p "$(dirname "$output")"
# The window only, without the time stamps ImageMagick would add, so a new picture of the
# same frame is the same file.
import -window root -crop "${width}x${height}+${x}+${y}" +repage -strip \
  -define png:exclude-chunks=date,time "$work/screenshot.png"
mv "$work/screenshot.png" "$output"
echo "Wrote $output (area $area, after $PlaySeconds s)."
