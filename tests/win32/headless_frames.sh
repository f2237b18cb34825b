#!/usr/bin/env bash
# The Windows viewer under Wine against the Linux viewer, headless and unpaced on the same
# demo data: every captured frame equal pixel for pixel, for areas 16 and 15, on the first
# start (which writes the masks) and on the second (which reads them), and the masks written
# byte for byte the same. The Windows side's data and capture folders have names that are not
# ASCII.
# Usage: headless_frames.sh WINDOWS_VIEWER LINUX_VIEWER LINUX_GENERATOR FAILURE_DIR
set -uo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 WINDOWS_VIEWER LINUX_VIEWER LINUX_GENERATOR FAILURE_DIR" >&2
  exit 2
fi
windows_viewer="$1" linux_viewer="$2" generator="$3" failure_dir="$4"
readonly CaptureEvery=8
# What the folders of each side end in.
readonly LinuxMark="" WindowsMark="-地図データ"

fail() {
  echo "FAIL: $*"
  exit 1
}

for tool in wine mogrify cmp; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/windows.sh installs it)"
done
[ -x "$linux_viewer" ] || fail "no Linux viewer at $linux_viewer (scripts/windows.sh builds it)"
[ -x "$generator" ] || fail "no demo data generator at $generator"

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-win32-frames.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -rf "$failure_dir"

"$generator" "$work/demo" >/dev/null || fail "the demo data generator failed"

# play SIDE AREA RUN: one headless run of that side's viewer in its own data folder, its
# frames then decoded to raw RGB files for a byte comparison.
play() {
  local side="$1" area="$2" run="$3" mark="$LinuxMark"
  [ "$side" = linux ] || mark="$WindowsMark"
  local out="$work/$side-$area-$run$mark" data="$work/data-$side-$area$mark"
  mkdir -p "$out/png" "$out/rgb"
  if [ "$side" = linux ]; then
    printf '%s\n' "$area" | "$linux_viewer" --headless --unpaced --data "$data" \
      --capture "$out/png" --capture-every "$CaptureEvery" >"$out.log" 2>&1
  else
    printf '%s\n' "$area" | wine "$windows_viewer" --headless --unpaced --data "$data" \
      --capture "$out/png" --capture-every "$CaptureEvery" >"$out.log" 2>&1
  fi || { echo "the viewer exited with status $?" >>"$out.log"; return 1; }
  local frames=("$out"/png/frame-*.png)
  [ -e "${frames[0]}" ] || { echo "no frame captured" >>"$out.log"; return 1; }
  mogrify -path "$out/rgb" -format rgb -depth 8 "${frames[@]}" >>"$out.log" 2>&1
}

# compare AREA RUN: the two sides' frames, name for name and byte for byte.
compare_frames() {
  local area="$1" run="$2"
  local linux_out="$work/linux-$area-$run$LinuxMark" windows_out="$work/windows-$area-$run$WindowsMark"
  local names_linux names_windows frame
  names_linux=$(cd "$linux_out/rgb" && ls)
  names_windows=$(cd "$windows_out/rgb" && ls)
  [ "$names_linux" = "$names_windows" ] ||
    fail "area $area, $run start: $(echo "$names_windows" | wc -l) frames on Windows, $(echo "$names_linux" | wc -l) on Linux"
  for frame in $names_linux; do
    if ! cmp -s "$linux_out/rgb/$frame" "$windows_out/rgb/$frame"; then
      mkdir -p "$failure_dir"
      cp "$linux_out/png/${frame%.rgb}.png" "$failure_dir/linux-${frame%.rgb}.png"
      cp "$windows_out/png/${frame%.rgb}.png" "$failure_dir/windows-${frame%.rgb}.png"
      fail "area $area, $run start: ${frame%.rgb}.png differs (both kept in $failure_dir)"
    fi
  done
  echo "area $area, $run start: $(echo "$names_linux" | wc -l) frames equal"
}

# Every run of a start at once: both sides, both areas, each in its own data folder.
for area in 16 15; do
  cp -r "$work/demo" "$work/data-linux-$area$LinuxMark"
  cp -r "$work/demo" "$work/data-windows-$area$WindowsMark"
done
for run in first second; do
  pids=()
  for area in 16 15; do
    for side in linux windows; do
      play "$side" "$area" "$run" &
      pids+=("$!:$side-$area-$run")
    done
  done
  for entry in "${pids[@]}"; do
    wait "${entry%%:*}" || fail "the run ${entry#*:} failed: $(tail -n 5 "$work/${entry#*:}.log")"
  done
  for area in 16 15; do
    compare_frames "$area" "$run"
    if [ "$run" = first ]; then
      linux_masks="$work/data-linux-$area$LinuxMark/bmp/msk"
      windows_masks="$work/data-windows-$area$WindowsMark/bmp/msk"
      [ -n "$(ls "$windows_masks")" ] || fail "area $area: no mask written"
      diff -r "$linux_masks" "$windows_masks" >/dev/null ||
        fail "area $area: the masks written differ: $(diff -rq "$linux_masks" "$windows_masks" | head -n 3)"
      echo "area $area: $(ls "$linux_masks" | wc -l) masks equal"
    fi
  done
done
