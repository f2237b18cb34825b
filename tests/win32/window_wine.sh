#!/usr/bin/env bash
# The Windows viewer in a real window under Wine on an X server: the title, the style bits and
# the icon, typing 16 and Enter at the prompt, pausing with Escape, a frame step, a screen whose client
# region shows exactly the last captured frame, resuming, and WM_CLOSE ending it with status 0;
# then a second start whose answer is pasted with Ctrl+V, and a start on data where a mask
# cannot be written, whose Japanese error box holds the viewer until OK is pressed.
# Uses the X server in DISPLAY (scripts/windows.sh starts one for the Wine tests), else starts
# its own. The icon is compared with the one the Linux viewer gives its window.
# Usage: window_wine.sh VIEWER PROBE LINUX_VIEWER GENERATOR FAILURE_DIR
set -uo pipefail

if [ $# -ne 5 ]; then
  echo "usage: $0 VIEWER PROBE LINUX_VIEWER GENERATOR FAILURE_DIR" >&2
  exit 2
fi
viewer="$1" probe="$2" linux_viewer="$3" generator="$4" failure_dir="$5"
# shellcheck source=tests/window_e2e/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../window_e2e/x_session.sh"

readonly Title="KORVANE MAP"
readonly Area=16
readonly FrameWidth=512 FrameHeight=368  # the presented frame, at the client area's top left
readonly FramesBeforePause=60
readonly StillSpanS=0.5
# Deadlines, in seconds; Wine starts slower than a native program.
readonly XvfbStartS=10 WindowS=60 PromptS=60 FramesS=30 PauseS=10 ExitS=15

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-win32-window.XXXXXX")
frames="$work/frames"
viewer_pid=""
clipboard_pid=""

trap '[ -z "$clipboard_pid" ] || kill "$clipboard_pid" 2>/dev/null; cleanup' EXIT

rm -rf "$failure_dir"
for tool in wine xdotool xprop xclip import compare convert; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/windows.sh installs it)"
done
if [ -z "${DISPLAY:-}" ]; then
  xsession_start "$work" "$XvfbStartS" || fail "no X server: $XSESSION_ERROR"
fi

"$generator" "$work/demo" >/dev/null 2>&1 || fail "the demo data generator failed"

# window_icon WINDOW: the icon the window hands to X, as numbers.
window_icon() {
  xprop -id "$1" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON
}

# The reference icon, from the Linux viewer's window, closed again before ours opens.
"$linux_viewer" --data "$work/demo" >"$work/linux-viewer.log" 2>&1 &
viewer_pid=$!
linux_window=$(xsession_wait_window "$Title" "$WindowS") || fail "the Linux viewer shows no window"
expected_icon=""
for _ in $(seq 50); do
  expected_icon=$(window_icon "$linux_window")
  [[ "$expected_icon" == *"32, 32, "* ]] && break
  sleep "$XSESSION_POLL_S"
done
kill "$viewer_pid"
wait "$viewer_pid" 2>/dev/null
viewer_pid=""
[[ "$expected_icon" == *"32, 32, "* ]] || fail "the Linux viewer's window has no icon"
while xdotool search --name "^${Title}\$" >/dev/null 2>&1; do sleep "$XSESSION_POLL_S"; done
wine "$viewer" --data "$work/demo" --capture "$frames" >"$work/viewer.log" 2>&1 &
viewer_pid=$!

window=$(xsession_wait_window "$Title" "$WindowS") ||
  fail "no window titled \"$Title\" within $WindowS s"
# Title, icon, style and placement are set one after another once the window shows; the
# prompt follows them. Until it shows, the probe is asked again.
deadline=$(xsession_deadline "$PromptS")
while :; do
  report=$(wine "$probe" info "$Title" 2>/dev/null | tr -d '\r')
  read -r x y width height < <(echo "$report" | awk '$1 == "client" { print $2, $3, $4, $5 }')
  styles=$(echo "$report" | awk '$1 ~ /^(sizing|minimize|maximize)$/ { printf "%s=%s ", $1, $2 }')
  if [ -n "${height:-}" ] && [ "$styles" = "sizing=0 minimize=0 maximize=0 " ] &&
     xsession_wait_prompt "$x" "$y" 0.3; then
    break
  fi
  xsession_before "$deadline" ||
    fail "no AREA= prompt in a finished window within $PromptS s (last probe: ${report:-no window})"
  sleep "$XSESSION_POLL_S"
done
# Wine hands the icon set with WM_SETICON to X (a window without one gets Wine's own).
[ "$(window_icon "$window")" = "$expected_icon" ] || fail "the window does not show our icon"
# The outer size is 512 x 480: the client area is that less the frame and the caption.
[ "$width" -le 512 ] && [ "$height" -le 480 ] && [ "$height" -ge 368 ] ||
  fail "the client area is $width x $height"

xsession_play_then_pause "$window" "$Area" "$frames" "$FramesBeforePause" "$FramesS" "$StillSpanS" "$PauseS"
paused_count=$XSESSION_PAUSED_AT

# While paused, "." steps exactly one frame.
xdotool key period
xsession_wait_for_frames "$frames" $((paused_count + 1)) "$PauseS" || fail "no frame after the frame step"
xsession_wait_until_still "$frames" "$StillSpanS" "$PauseS" || fail "frames go on after the frame step"
stepped=$(xsession_frame_count "$frames")
[ "$stepped" -eq $((paused_count + 1)) ] ||
  fail "a frame step presented $((stepped - paused_count)) frames"
paused_count=$stepped

# The frame is as wide as the outer window: the client area shows it less the frame's borders.
shown="$((width < FrameWidth ? width : FrameWidth))x$FrameHeight"
screen="$work/screen.png"
import -window root -crop "${shown}+${x}+${y}" +repage "$screen" || fail "cannot take a screenshot"
last_frame=$(find "$frames" -name 'frame-*.png' | sort | tail -n 1)
convert "$last_frame" -crop "${shown}+0+0" +repage "$work/last-frame-shown.png"
differing=$(compare -metric AE "$screen" "$work/last-frame-shown.png" "$work/difference.png" 2>&1)
if [ "$differing" != "0" ]; then
  mkdir -p "$failure_dir"
  cp "$screen" "$failure_dir/screen.png"
  cp "$last_frame" "$failure_dir/last-frame.png"
  fail "the client region differs from $(basename "$last_frame") in $differing pixels (kept in $failure_dir)"
fi

xsession_hold_key Escape
xsession_wait_for_frames "$frames" $((paused_count + 1)) "$PauseS" || fail "no frame after the second Escape"

# close_viewer: WM_CLOSE, as the close box sends it, must end the viewer with status 0.
close_viewer() {
  wine "$probe" close "$Title" || fail "cannot post WM_CLOSE"
  expect_exit_zero WM_CLOSE
}
close_viewer

# The second start: the clipboard holds 15 and a second line, which Ctrl+V leaves out.
rm -rf "$frames"
wine "$viewer" --data "$work/demo" --capture "$frames" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
window=$(xsession_wait_window "$Title" "$WindowS") || fail "no window on the second start"
xsession_wait_prompt "$x" "$y" "$PromptS" || fail "no AREA= prompt on the second start"
printf '15\r\nnot this line' | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
clipboard_pid=$!
xdotool windowfocus --sync "$window" || fail "cannot focus the window"
xdotool key ctrl+v
xdotool key Return
# An empty or wrong line is no area: no frame would come.
xsession_wait_for_frames "$frames" 1 "$FramesS" || fail "no frame after pasting 15: the paste did not reach the prompt"
kill "$clipboard_pid" 2>/dev/null
wait "$clipboard_pid" 2>/dev/null
clipboard_pid=""
close_viewer

# A mask whose name is a folder cannot be written: the writer's box, captioned "エラー",
# comes up over the window before the prompt and holds the viewer until it is dismissed.
"$generator" "$work/demo-box" >/dev/null 2>&1 || fail "the demo data generator failed"
mkdir "$work/demo-box/bmp/msk/chr01-1-ms.bmp"
wine "$viewer" --data "$work/demo-box" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
box=$(xsession_wait_window "エラー" "$WindowS") || fail "no error box for the mask that cannot be written"
boxes=0
while box=$(xsession_wait_window "エラー" 2); do
  boxes=$((boxes + 1))
  [ "$boxes" -le 5 ] || fail "the error box comes back after OK"
  xsession_wait_prompt "$x" "$y" 0.3 && fail "the prompt shows while the error box is up"
  xdotool windowfocus --sync "$box" && xdotool key Return
  sleep 0.5
done
xsession_wait_prompt "$x" "$y" "$PromptS" || fail "no AREA= prompt after the error box was dismissed"
close_viewer
echo "window test passed: $paused_count frames before the pause, client at ($x, $y) ${width}x${height}, $boxes error box(es) dismissed"
