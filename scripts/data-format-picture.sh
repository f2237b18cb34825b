#!/usr/bin/env bash
# Makes docs/data-format-screen.png: a frame of the demo data played headless, in a canvas the
# size of the window, with the parts of the screen labelled. Builds nothing: expects a build
# folder (build/, or $KORVANE_BUILD).
# Usage: scripts/data-format-picture.sh [OUTPUT.png]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVANE_BUILD:-$root/build}"
output="${1:-$root/docs/data-format-screen.png}"
viewer="$build/core/korvane-map"
generator="$build/tools/demo_data/korvane-demo-data"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
for needed in "$viewer" "$generator" "$font"; do
  if [ ! -e "$needed" ]; then
    echo "$needed is missing (scripts/setup.sh builds and installs what is needed)." >&2
    exit 1
  fi
done

# Area 16 is the shortest; by frame 400 its first 50 rows have entered and the screen is full.
readonly Area=16 Frame=400
work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-picture.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$generator" "$work/demo"
# The first start generates the masks and leaves the last one in the buffer's corner; the
# picture is of a later start, as a user mostly sees it.
printf '%s\n' "$Area" | "$viewer" --headless --unpaced --data "$work/demo" >/dev/null 2>&1
printf '%s\n' "$Area" | "$viewer" --headless --unpaced --data "$work/demo" \
  --capture "$work/frames" --capture-every "$Frame" >/dev/null 2>&1
frame="$work/frames/frame-$(printf '%06d' "$Frame").png"

# Buffer coordinates: playfield origin (56, 16); the red frame is drawn one pixel outside the
# screen area, buffer x 55..280 and y 47..336; the top bar fills x 55..280, y 0..8; each new
# row is drawn at y 16 and its label at x 8..39. The window is 512 x 480; the buffer fills its
# top 368 rows.
label() {  # x y text
  printf ' -annotate +%d+%d "%s"' "$1" "$2" "$3"
}
arrow() {  # x1 y1 x2 y2
  printf ' -draw "line %d,%d %d,%d"' "$1" "$2" "$3" "$4"
}
drawing="-font $font -pointsize 11 -fill '#ffe060' -stroke none"
drawing+=$(label 300 14 "top bar (black), y 0-8")
drawing+=$(label 300 44 "new rows enter at y 16, in the")
drawing+=$(label 300 58 "4-row margin above the screen")
drawing+=$(label 300 150 "red frame: the screen area,")
drawing+=$(label 300 164 "playfield x 0-223, y 32-319")
drawing+=$(label 300 250 "row labels: the row number,")
drawing+=$(label 300 264 "drawn with the glyphs beside")
drawing+=$(label 300 278 "each row as it enters")
drawing+=$(label 8 400 "text layer: 16-pixel lines over the whole window; line 0 shows")
drawing+=$(label 8 414 "\\\"AREA=\\\" and the loading progress, and is cleared while an area plays")
drawing+=$(label 8 444 "below the 512 x 368 frame buffer the window stays black")
drawing+=" -fill none -stroke '#ffe060'"
drawing+=$(arrow 296 10 282 4)
drawing+=$(arrow 296 46 282 24)
drawing+=$(arrow 296 156 282 156)
drawing+=$(arrow 296 252 42 252)
drawing+=" -stroke '#60e0ff' -draw \"rectangle 0,0 47,15\""
drawing+=$(arrow 24 388 24 17)

eval convert "\"$frame\"" -background black -extent 512x480 "$drawing" \
  -strip -define png:exclude-chunks=date,time "\"$work/picture.png\""
mkdir -p "$(dirname "$output")"
mv "$work/picture.png" "$output"
echo "Wrote $output (area $Area, frame $Frame)."
