#!/usr/bin/env bash
# The viewer in a real window on a private Xvfb server: plays area 16, pauses with Escape, and
# checks the title, the placement and that the screen shows exactly the last captured frame;
# then that closing the window, or killing its client, ends the viewer with status 0.
# Usage: window_e2e.sh VIEWER GENERATOR CLOSER FAILURE_DIR
set -uo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 VIEWER GENERATOR CLOSER FAILURE_DIR" >&2
  exit 2
fi
viewer="$1" generator="$2" closer="$3" failure_dir="$4"
# shellcheck source=tests/window_e2e/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

readonly SkipStatus=77  # SKIP_RETURN_CODE of this test
readonly Title="KORVANE MAP"
readonly Area=16
readonly WindowWidth=512 WindowHeight=480
readonly FrameGeometry=512x368   # the presented frame, at the client area's top left
readonly FramesBeforePause=60
readonly StillSpanS=0.5          # no new frame for this long: the viewer is paused
# Deadlines, in seconds. The prompt waits longest: a fresh demo folder makes the viewer
# generate its masks first.
readonly XvfbStartS=10 WindowS=15 PromptS=30 FramesS=20 PauseS=10 ExitS=10

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-window-e2e.XXXXXX")
frames="$work/frames"
viewer_pid=""

trap cleanup EXIT

# Saves both pictures and the difference where the test names, and names the first pixel
# that differs.
keep_failed_comparison() {
  local screen="$1" frame="$2"
  mkdir -p "$failure_dir"
  cp "$screen" "$failure_dir/screen.png"
  cp "$frame" "$failure_dir/last-frame.png"
  [ -f "$work/difference.png" ] && cp "$work/difference.png" "$failure_dir/difference.png"
  echo "kept the screen, the last frame and their difference in $failure_dir"
  paste -d '|' \
      <(convert "$screen" -alpha off -depth 8 txt:- | awk 'NR > 1 { print $1, $3 }') \
      <(convert "$frame" -alpha off -depth 8 txt:- | awk 'NR > 1 { print $3 }') |
    awk -F '|' '{ split($1, s, " ") } s[2] != $2 {
                  print "first differing pixel " s[1] " screen " s[2] ", frame " $2; exit }'
}

rm -rf "$failure_dir"
for tool in xdotool xwininfo import compare convert identify; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/setup.sh installs it)"
done

if ! xsession_start "$work" "$XvfbStartS"; then
  echo "SKIPPED: no X server can start here: $XSESSION_ERROR"
  exit "$SkipStatus"
fi

"$generator" "$work/demo" >"$work/generator.log" 2>&1 ||
  fail "the demo data generator failed: $(cat "$work/generator.log")"
"$viewer" --data "$work/demo" --capture "$frames" >"$work/viewer.log" 2>&1 &
viewer_pid=$!

window=$(xsession_wait_window "$Title" "$WindowS") ||
  fail "no window titled \"$Title\" within $WindowS s"
title=$(xdotool getwindowname "$window")
[ "$title" = "$Title" ] || fail "window title is \"$title\", expected \"$Title\""
read -r x y < <(xsession_client_origin "$window")
read -r width height < <(xsession_client_size "$window")
[ "$x,$y" = "0,0" ] || fail "window is at ($x, $y), expected (0, 0)"
[ "$width x $height" = "$WindowWidth x $WindowHeight" ] ||
  fail "window is $width x $height, expected $WindowWidth x $WindowHeight"

xsession_wait_prompt "$x" "$y" "$PromptS" || fail "no AREA= prompt within $PromptS s"
xsession_play_then_pause "$window" "$Area" "$frames" "$FramesBeforePause" "$FramesS" "$StillSpanS" "$PauseS"
paused_count=$XSESSION_PAUSED_AT

screen="$work/screen.png"
import -window root -crop "${FrameGeometry}+${x}+${y}" +repage "$screen" ||
  fail "cannot take a screenshot"
last_frame=$(find "$frames" -name 'frame-*.png' | sort | tail -n 1)
frame_size=$(identify -format '%wx%h' "$last_frame")
[ "$frame_size" = "$FrameGeometry" ] ||
  fail "$last_frame is $frame_size, expected $FrameGeometry"
differing=$(compare -metric AE "$screen" "$last_frame" "$work/difference.png" 2>&1)
if [ "$differing" != "0" ]; then
  keep_failed_comparison "$screen" "$last_frame"
  fail "the window differs from $(basename "$last_frame") in $differing pixels"
fi

# A second press resumes.
xsession_hold_key Escape
xsession_wait_for_frames "$frames" $((paused_count + 1)) "$PauseS" || fail "no frame after the second Escape"

"$closer" "$window" || fail "cannot ask the window to close"
expect_exit_zero "its window closed"

# A window lost from outside counts as closed: here its client is killed at the prompt.
"$viewer" --data "$work/demo" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
window=$(xsession_wait_window "$Title" "$WindowS") ||
  fail "no window titled \"$Title\" on the second start within $WindowS s"
xsession_wait_prompt 0 0 "$PromptS" || fail "no AREA= prompt on the second start within $PromptS s"
xdotool windowkill "$window" || fail "cannot kill the window's client"
expect_exit_zero "its client was killed"

echo "window \"$Title\" at (0, 0), $WindowWidth x $WindowHeight; paused on frame" \
     "$(basename "$last_frame"), identical on screen; closed with status 0, and killed too"
