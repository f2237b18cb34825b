# shellcheck shell=bash
# Shell helpers for driving the viewer's real window on a private Xvfb server: start the server
# on a free display, wait for the window and for the area prompt. Sourced, never run.

# 24-bit, so that screen pixels and the captured RGB frames can be compared exactly.
XSESSION_SCREEN=1280x1024x24
XSESSION_POLL_S=0.1

# Seconds since the epoch, with fractions: the deadlines below compare against it.
xsession_now() {
  date +%s.%N
}

# True while $1 (a time from xsession_now) lies in the future.
xsession_before() {
  awk -v now="$(xsession_now)" -v deadline="$1" 'BEGIN { exit !(now < deadline) }'
}

# xsession_deadline SECONDS: the time SECONDS from now.
xsession_deadline() {
  awk -v now="$(xsession_now)" -v s="$1" 'BEGIN { printf "%.3f\n", now + s }'
}

# xsession_start WORKDIR TIMEOUT_S: starts Xvfb and exports DISPLAY. Xvfb picks a free display
# itself and writes its number to a file descriptor once it accepts clients, so parallel runs
# never collide. Sets XSESSION_PID. Returns 1, with the reason in XSESSION_ERROR, when no
# server can be started.
xsession_start() {
  local workdir="$1" timeout_s="$2"
  local display_file="$workdir/xvfb.display" log="$workdir/xvfb.log"
  XSESSION_PID=""
  XSESSION_ERROR=""
  if ! command -v Xvfb >/dev/null 2>&1; then
    XSESSION_ERROR="Xvfb is not installed"
    return 1
  fi
  : >"$display_file"
  # -noreset: a server that resets when its last client leaves refuses the next one a while.
  Xvfb -displayfd 3 -screen 0 "$XSESSION_SCREEN" -nolisten tcp -noreset 3>"$display_file" \
    >"$log" 2>&1 &
  XSESSION_PID=$!
  local deadline
  deadline=$(xsession_deadline "$timeout_s")
  # The server writes the number and its newline in one go.
  while ! grep -q '^[0-9][0-9]*$' "$display_file"; do
    if ! kill -0 "$XSESSION_PID" 2>/dev/null; then
      XSESSION_ERROR="Xvfb exited at start: $(tail -n 3 "$log" | tr '\n' ' ')"
      XSESSION_PID=""
      return 1
    fi
    if ! xsession_before "$deadline"; then
      # shellcheck disable=SC2034  # read by the caller
      XSESSION_ERROR="Xvfb gave no display number within ${timeout_s} s"
      xsession_stop
      return 1
    fi
    sleep "$XSESSION_POLL_S"
  done
  DISPLAY=":$(head -n 1 "$display_file")"
  export DISPLAY
}

# Ends the server this session started, if any.
xsession_stop() {
  if [ -n "${XSESSION_PID:-}" ]; then
    kill "$XSESSION_PID" 2>/dev/null || true
    wait "$XSESSION_PID" 2>/dev/null || true
    XSESSION_PID=""
  fi
}

# xsession_wait_window TITLE TIMEOUT_S: prints the id of the first window titled TITLE.
xsession_wait_window() {
  local title="$1" deadline id
  deadline=$(xsession_deadline "$2")
  while xsession_before "$deadline"; do
    id=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep "$XSESSION_POLL_S"
  done
  return 1
}

# The line input's caret: 2 white pixels wide and one 16-pixel text line high, drawn after the
# 5 cells of "AREA=" once the viewer collects the answer. The loading progress printed on the
# same line is at most 3 cells wide, so a caret there means typing is taken as the answer.
XSESSION_CARET_GEOMETRY=2x16+40+0

# xsession_wait_prompt X Y TIMEOUT_S: waits for the area prompt of the window whose client
# area starts at screen pixel (X, Y).
xsession_wait_prompt() {
  local x="$1" y="$2" deadline
  deadline=$(xsession_deadline "$3")
  local size="${XSESSION_CARET_GEOMETRY%%+*}"
  local offset="${XSESSION_CARET_GEOMETRY#*+}"
  local cx=$((x + ${offset%%+*})) cy=$((y + ${offset#*+}))
  while xsession_before "$deadline"; do
    # One line per pixel; the caret is there when none of them is anything but white.
    if import -window root -crop "${size}+${cx}+${cy}" +repage txt:- 2>/dev/null |
        awk 'NR > 1 { n++; if ($3 !~ /^#FFFFFF/) bad++ } END { exit !(n > 0 && bad == 0) }'; then
      return 0
    fi
    sleep "$XSESSION_POLL_S"
  done
  return 1
}

# xsession_client_origin WINDOW: prints "X Y", the screen position of the window's client area.
xsession_client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
                           END { print x, y }'
}

# xsession_client_size WINDOW: prints "WIDTH HEIGHT" of the window's client area.
xsession_client_size() {
  xwininfo -id "$1" | awk '/^  Width:/ { w = $NF } /^  Height:/ { h = $NF } END { print w, h }'
}

# xsession_hold_key KEY: presses KEY long enough for a viewer that samples the key state once
# a frame (about 34 ms) to see it down.
XSESSION_KEY_HOLD_S=0.15
xsession_hold_key() {
  xdotool keydown "$1"
  sleep "$XSESSION_KEY_HOLD_S"
  xdotool keyup "$1"
}

# xsession_frame_count DIR: the number of frames captured into DIR so far.
xsession_frame_count() {
  find "$1" -name 'frame-*.png' 2>/dev/null | wc -l
}

# xsession_wait_for_frames DIR MIN TIMEOUT_S: until at least MIN frames have been captured.
xsession_wait_for_frames() {
  local deadline
  deadline=$(xsession_deadline "$3")
  while [ "$(xsession_frame_count "$1")" -lt "$2" ]; do
    xsession_before "$deadline" || return 1
    sleep "$XSESSION_POLL_S"
  done
}

# xsession_wait_until_still DIR SPAN_S TIMEOUT_S: until no frame has been captured for SPAN_S.
xsession_wait_until_still() {
  local deadline before after
  deadline=$(xsession_deadline "$3")
  after=$(xsession_frame_count "$1")
  while xsession_before "$deadline"; do
    before=$after
    sleep "$2"
    after=$(xsession_frame_count "$1")
    [ "$after" -eq "$before" ] && return 0
  done
  return 1
}

# xsession_play_then_pause WINDOW AREA FRAMES_DIR MIN_FRAMES FRAMES_S STILL_S PAUSE_S: focuses the
# window, answers the prompt with AREA, waits for MIN_FRAMES captured frames, then holds Escape
# until no frame arrives for STILL_S. Sets XSESSION_PAUSED_AT to the frame count when paused;
# fails the test (fail, below) when a step does not happen in time.
xsession_play_then_pause() {
  local window="$1" area="$2" frames="$3" min_frames="$4" frames_s="$5" still_s="$6" pause_s="$7"
  # Without a window manager the keyboard follows the pointer; give the window the focus.
  xdotool windowfocus --sync "$window" || fail "cannot focus the window"
  xdotool type "$area"
  xdotool key Return
  xsession_wait_for_frames "$frames" "$min_frames" "$frames_s" ||
    fail "only $(xsession_frame_count "$frames") frames captured within $frames_s s of answering $area"
  xsession_hold_key Escape
  xsession_wait_until_still "$frames" "$still_s" "$pause_s" ||
    fail "frames still arrive $pause_s s after Escape: not paused"
  XSESSION_PAUSED_AT=$(xsession_frame_count "$frames")
}

# A window test's end and its failure. These read the caller's $work (its scratch folder,
# with the viewer's output in viewer.log) and $viewer_pid (the viewer, once started).
cleanup() {
  if [ -n "$viewer_pid" ] && kill -0 "$viewer_pid" 2>/dev/null; then
    kill "$viewer_pid" 2>/dev/null
    wait "$viewer_pid" 2>/dev/null
  fi
  xsession_stop
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*"
  if [ -s "$work/viewer.log" ]; then
    echo "viewer output:"
    tail -n 20 "$work/viewer.log"
  fi
  exit 1
}

# expect_exit_zero HOW: the viewer ($viewer_pid) ends within the caller's $ExitS seconds with
# status 0 after HOW.
expect_exit_zero() {
  local deadline status
  deadline=$(xsession_deadline "$ExitS")
  while kill -0 "$viewer_pid" 2>/dev/null; do
    xsession_before "$deadline" || fail "the viewer is still running $ExitS s after $1"
    sleep "$XSESSION_POLL_S"
  done
  wait "$viewer_pid"
  status=$?
  viewer_pid=""
  [ "$status" -eq 0 ] || fail "the viewer exited with status $status after $1"
}
