#!/usr/bin/env bash
# The Windows viewer under Wine against the Linux viewer, headless and unpaced on the same
# demo data: every captured frame equal pixel for pixel, for areas 16 and 15, on the first
# start (which writes the masks) and on the second (which reads them), and the masks written
# byte for byte the same.
# Usage: headless_frames.sh WINDOWS_VIEWER LINUX_VIEWER LINUX_GENERATOR FAILURE_DIR
set -uo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 WINDOWS_VIEWER LINUX_VIEWER LINUX_GENERATOR FAILURE_DIR" >&2
  exit 2
fi
windows_viewer="$1" linux_viewer="$2" generator="$3" failure_dir="$4"
readonly CaptureEvery=8

fail() {
  echo "FAIL: $*"
  exit 1
}

for tool in wine convert md5sum; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/windows.sh installs it)"
done
[ -x "$linux_viewer" ] || fail "no Linux viewer at $linux_viewer (scripts/windows.sh builds it)"
[ -x "$generator" ] || fail "no demo data generator at $generator"

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-win32-frames.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$failure_dir"

"$generator" "$work/demo" >/dev/null || fail "the demo data generator failed"

# The frames of a folder as one stream of RGB bytes, hashed.
frames_digest() {
  find "$1" -name 'frame-*.png' | sort | xargs -r convert -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# play SIDE AREA RUN: one headless run of that side's viewer in its own data folder.
play() {
  local side="$1" area="$2" run="$3" out="$work/$1-$2-$3"
  mkdir -p "$out"
  if [ "$side" = linux ]; then
    printf '%s\n' "$area" | "$linux_viewer" --headless --unpaced --data "$work/data-linux" \
      --capture "$out" --capture-every "$CaptureEvery" >"$out.log" 2>&1
  else
    printf '%s\n' "$area" | wine "$windows_viewer" --headless --unpaced --data "$work/data-windows" \
      --capture "$out" --capture-every "$CaptureEvery" >"$out.log" 2>&1
  fi || fail "the $side viewer failed on area $area ($run start): $(tail -n 5 "$out.log")"
}

for area in 16 15; do
  rm -rf "$work/data-linux" "$work/data-windows"
  cp -r "$work/demo" "$work/data-linux"
  cp -r "$work/demo" "$work/data-windows"
  for run in first second; do
    play linux "$area" "$run"
    play windows "$area" "$run"
    linux_frames="$work/linux-$area-$run" windows_frames="$work/windows-$area-$run"
    linux_count=$(find "$linux_frames" -name 'frame-*.png' | wc -l)
    windows_count=$(find "$windows_frames" -name 'frame-*.png' | wc -l)
    [ "$linux_count" -gt 0 ] || fail "the Linux viewer captured no frame of area $area"
    [ "$windows_count" -eq "$linux_count" ] ||
      fail "area $area, $run start: $windows_count frames on Windows, $linux_count on Linux"
    if [ "$(frames_digest "$linux_frames")" != "$(frames_digest "$windows_frames")" ]; then
      for frame in $(cd "$linux_frames" && ls frame-*.png); do
        if [ "$(convert "$linux_frames/$frame" -depth 8 rgb:- | md5sum)" != \
             "$(convert "$windows_frames/$frame" -depth 8 rgb:- | md5sum)" ]; then
          mkdir -p "$failure_dir"
          cp "$linux_frames/$frame" "$failure_dir/linux-$frame"
          cp "$windows_frames/$frame" "$failure_dir/windows-$frame"
          fail "area $area, $run start: $frame differs (both kept in $failure_dir)"
        fi
      done
      fail "area $area, $run start: the frames differ"
    fi
    echo "area $area, $run start: $linux_count frames equal"
    if [ "$run" = first ]; then
      diff -r "$work/data-linux/bmp/msk" "$work/data-windows/bmp/msk" >/dev/null ||
        fail "area $area: the masks written differ: $(diff -rq "$work/data-linux/bmp/msk" \
          "$work/data-windows/bmp/msk" | head -n 3)"
      echo "area $area: $(ls "$work/data-linux/bmp/msk" | wc -l) masks equal"
    fi
  done
done
