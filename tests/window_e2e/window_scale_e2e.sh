#!/usr/bin/env bash
# The window scaled on a private Xvfb server: at --scale 2 and at --fullscreen (2 on the
# 1280 x 1024 screen, centred) the screen shows the paused frame's capture enlarged twice with
# nearest neighbour, pixel for pixel; F11 leaves fullscreen, Ctrl+= and Ctrl+- resize.
# Usage: window_scale_e2e.sh VIEWER GENERATOR FAILURE_DIR
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 VIEWER GENERATOR FAILURE_DIR" >&2
  exit 2
fi
viewer="$1" generator="$2" failure_dir="$3"
# shellcheck source=tests/window_e2e/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

readonly SkipStatus=77
readonly Title="KORVANE MAP"
readonly FrameWidth=512 FrameHeight=368 WindowWidth=512 WindowHeight=480
readonly ScreenWidth=1280 ScreenHeight=1024
readonly FramesBeforePause=40 StillSpanS=0.5
readonly XvfbStartS=10 WindowS=30 FramesS=30 PauseS=10 ResizeS=5

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-window-scale.XXXXXX")
viewer_pid=""

stop_viewer() {
  if [ -n "$viewer_pid" ] && kill -0 "$viewer_pid" 2>/dev/null; then
    kill "$viewer_pid" 2>/dev/null
    wait "$viewer_pid" 2>/dev/null
  fi
  viewer_pid=""
}
cleanup() {
  stop_viewer
  xsession_stop
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  [ -s "$work/viewer.log" ] && tail -n 20 "$work/viewer.log"
  exit 1
}

wait_for_client_size() {
  local window="$1" expected="$2" deadline width height
  deadline=$(xsession_deadline "$ResizeS")
  while xsession_before "$deadline"; do
    read -r width height < <(xsession_client_size "$window")
    [ "${width}x${height}" = "$expected" ] && return 0
    sleep "$XSESSION_POLL_S"
  done
  echo "${width}x${height}"
  return 1
}

# check_scaled NAME OPTION... : plays area 16 with the options, pauses, and compares the frame
# area of the screen at the expected place with the last capture enlarged twice.
# Leaves the viewer running, its window id in $window.
check_scaled() {
  local name="$1" left="$2" top="$3" client="$4"
  shift 4
  local frames="$work/$name-frames"
  "$viewer" --data "$work/demo" --area 16 --capture "$frames" "$@" >"$work/viewer.log" 2>&1 &
  viewer_pid=$!
  window=$(xsession_wait_window "$Title" "$WindowS") || fail "$name: no window within $WindowS s"
  local size
  size=$(wait_for_client_size "$window" "$client") || fail "$name: the window is $size, not $client"
  xdotool windowfocus --sync "$window" || fail "$name: cannot focus the window"
  xsession_wait_for_frames "$frames" "$FramesBeforePause" "$FramesS" || fail "$name: too few frames"
  xsession_hold_key Escape
  xsession_wait_until_still "$frames" "$StillSpanS" "$PauseS" || fail "$name: not paused by Escape"
  local origin_x origin_y
  read -r origin_x origin_y < <(xsession_client_origin "$window")
  local screen="$work/$name-screen.png" expected="$work/$name-expected.png" last
  import -window root -crop "$((FrameWidth * 2))x$((FrameHeight * 2))+$((origin_x + left))+$((origin_y + top))" \
    +repage "$screen" || fail "$name: cannot take a screenshot"
  last=$(find "$frames" -name 'frame-*.png' | sort | tail -n 1)
  convert "$last" -filter point -resize 200% "$expected"
  local differing
  differing=$(compare -metric AE "$screen" "$expected" "$work/$name-difference.png" 2>&1)
  if [ "$differing" != "0" ]; then
    mkdir -p "$failure_dir"
    cp "$screen" "$expected" "$work/$name-difference.png" "$failure_dir/"
    fail "$name: the screen differs from $(basename "$last") enlarged twice in $differing pixels"
  fi
}

rm -rf "$failure_dir"
for tool in xdotool xwininfo import compare convert; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/setup.sh installs it)"
done
if ! xsession_start "$work" "$XvfbStartS"; then
  echo "SKIPPED: no X server can start here: $XSESSION_ERROR"
  exit "$SkipStatus"
fi
"$generator" "$work/demo" >"$work/generator.log" 2>&1 || fail "the demo data generator failed"

check_scaled scale-2 0 0 "$((WindowWidth * 2))x$((WindowHeight * 2))" --scale=2
stop_viewer

# Fullscreen: 2 is the largest whole scale of 512 x 480 in 1280 x 1024, centred.
check_scaled fullscreen $(((ScreenWidth - WindowWidth * 2) / 2)) $(((ScreenHeight - WindowHeight * 2) / 2)) \
  "${ScreenWidth}x${ScreenHeight}" --fullscreen
# Out of fullscreen at the window's scale, 1; then up one and down one.
xdotool key F11
size=$(wait_for_client_size "$window" "${WindowWidth}x${WindowHeight}") ||
  fail "F11: the window is $size, not ${WindowWidth}x${WindowHeight}"
xdotool key ctrl+equal
size=$(wait_for_client_size "$window" "$((WindowWidth * 2))x$((WindowHeight * 2))") ||
  fail "Ctrl+=: the window is $size, not scale 2"
xdotool key ctrl+minus
size=$(wait_for_client_size "$window" "${WindowWidth}x${WindowHeight}") ||
  fail "Ctrl+-: the window is $size, not ${WindowWidth}x${WindowHeight}"
stop_viewer

echo "scale 2 and fullscreen show the frame enlarged twice; F11 and Ctrl+- resize the window"
