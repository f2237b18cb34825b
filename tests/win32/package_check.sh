#!/usr/bin/env bash
# scripts/package.sh twice from the same builds gives the same bytes, and the Windows zip,
# unpacked, plays area 16 of its demo data headless under Wine.
# Usage: package_check.sh SOURCE_DIR LINUX_BUILD WINDOWS_BUILD
set -uo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 SOURCE_DIR LINUX_BUILD WINDOWS_BUILD" >&2
  exit 2
fi
source_dir="$1" linux_build="$2" windows_build="$3"

fail() {
  echo "FAIL: $*"
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-win32-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

for run in one two; do
  # A second apart, so that a time stamp that got in shows.
  [ "$run" = one ] || sleep 1.1
  KORVANE_BUILD="$linux_build" KORVANE_WIN_BUILD="$windows_build" \
    bash "$source_dir/scripts/package.sh" "$work/$run" >"$work/$run.log" 2>&1 ||
    fail "package.sh failed: $(tail -n 5 "$work/$run.log")"
done
zip=$(find "$work/one" -name 'korvane-map-*-win32.zip')
tarball=$(find "$work/one" -name 'korvane-map-*-linux-x86_64.tar.gz')
[ -f "$zip" ] && [ -f "$tarball" ] || fail "package.sh made $(ls "$work/one")"
for package in "$zip" "$tarball"; do
  cmp -s "$package" "$work/two/$(basename "$package")" ||
    fail "two runs gave different bytes for $(basename "$package")"
done

mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip") || fail "the zip does not unpack"
folder="$work/unpacked/$(basename "$zip" .zip)"
for entry in korvane-map.exe README.txt demo/area_mapdata.csv; do
  [ -f "$folder/$entry" ] || fail "the zip has no $entry"
done
listing=$(tar -tzf "$tarball") || fail "the tarball does not list"
grep -q '/korvane-map$' <<<"$listing" || fail "the tarball has no korvane-map"
printf '16\n' | (cd "$folder" && wine korvane-map.exe --headless --unpaced --data demo) \
  >"$work/play.log" 2>&1 || fail "the packaged viewer failed: $(tail -n 5 "$work/play.log")"
grep -q 'frames presented' "$work/play.log" || fail "the packaged viewer played nothing: $(tail -n 5 "$work/play.log")"
# The Linux viewer finds its libraries beside itself, wherever the tarball is unpacked.
mkdir "$work/untarred"
tar -C "$work/untarred" -xzf "$tarball" || fail "the tarball does not unpack"
linux_folder="$work/untarred/$(basename "$tarball" .tar.gz)"
for entry in libkorvane_gfx.so libkorvane_platform.so korvane-window.so korvane-recorder.so; do
  [ -f "$linux_folder/$entry" ] || fail "the tarball has no $entry"
done
printf '16\n' | "$linux_folder/korvane-map" --headless --unpaced --data "$folder/demo" \
  >"$work/play-linux.log" 2>&1 || fail "the packaged Linux viewer failed: $(tail -n 5 "$work/play-linux.log")"
grep -q 'frames presented' "$work/play-linux.log" ||
  fail "the packaged Linux viewer played nothing: $(tail -n 5 "$work/play-linux.log")"
echo "packages reproducible; both play: $(grep -o '[0-9]* frames presented' "$work/play.log")"
