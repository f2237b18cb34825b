#!/usr/bin/env bash
# Release packages from the builds that scripts/windows.sh and scripts/setup.sh make:
#   dist/korvane-map-<version>-win32.zip         korvane-map.exe, the demo data, README.txt
#   dist/korvane-map-<version>-linux-x86_64.tar.gz  korvane-map (and its recorder module), the
#                                                same data, README.txt
# The same sources give the same bytes: fixed times and owners, sorted entries, no extra
# attributes. Usage: package.sh [OUTPUT_DIR]
set -euo pipefail

KORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KORVANE_BUILD="${KORVANE_BUILD:-$KORVANE_ROOT/build}"
KORVANE_WIN_BUILD="${KORVANE_WIN_BUILD:-$KORVANE_ROOT/build-win32}"
out="${1:-$KORVANE_ROOT/dist}"

windows_exe="$KORVANE_WIN_BUILD/core/korvane-map.exe"
linux_exe="$KORVANE_BUILD/core/korvane-map"
generator="$KORVANE_BUILD/tools/demo_data/korvane-demo-data"
for file in "$windows_exe" "$linux_exe" "$generator"; do
  if [ ! -f "$file" ]; then
    echo "package.sh: $file is missing: run scripts/windows.sh (it builds both) first" >&2
    exit 1
  fi
done
for tool in zip tar gzip strip i686-w64-mingw32-strip; do
  command -v "$tool" >/dev/null 2>&1 || { echo "package.sh: $tool is missing" >&2; exit 1; }
done

version=$(sed -n 's/^project(korvane-map VERSION \([0-9.]*\).*/\1/p' "$KORVANE_ROOT/CMakeLists.txt")
[ -n "$version" ] || { echo "package.sh: no version in CMakeLists.txt" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The earliest time a zip entry can carry (315532800 since the epoch).
readonly Stamp="1980-01-01 00:00:00"

readme() {
  local program="$1" platform="$2"
  cat <<EOF
korvane-map $version ($platform)

korvane-map plays back the area maps of a vertically scrolling 2D game from its data files.
This package holds the viewer and a demo data folder made by our own generator.

Start it on the demo data:

    $program --data demo

The window asks AREA=. Type 1 to 16 and Enter. Escape pauses; a second press resumes.
When the area has scrolled out, any key brings the prompt back. Closing the window ends the
viewer. On the first start the viewer writes the sprite masks into demo/bmp/msk/.

Without a window: $program --headless --unpaced --data demo reads the area number from
standard input. $program --help lists every option.
EOF
}

# stage NAME: an empty package folder with the demo data in it.
stage() {
  local folder="$work/$1"
  mkdir -p "$folder"
  "$generator" "$folder/demo" >/dev/null
  echo "$folder"
}

# Same permissions and times whatever the umask and the clock.
normalise() {
  find "$1" -type d -exec chmod 755 {} +
  find "$1" -type f -exec chmod 644 {} +
  [ -z "${2:-}" ] || chmod 755 "$1/$2"
  find "$1" -exec env TZ=UTC touch -h -d "$Stamp" {} +
}

mkdir -p "$out"

name="korvane-map-$version-win32"
folder=$(stage "$name")
# strip would write the time into the PE header but for SOURCE_DATE_EPOCH.
SOURCE_DATE_EPOCH=315532800 i686-w64-mingw32-strip -o "$folder/korvane-map.exe" "$windows_exe"
readme 'korvane-map.exe' 'Windows, 32-bit' | sed 's/$/\r/' >"$folder/README.txt"
normalise "$folder" korvane-map.exe
rm -f "$out/$name.zip"
(cd "$work" && find "$name" -print | LC_ALL=C sort | TZ=UTC zip -X -q -D -@ "$out/$name.zip")

name="korvane-map-$version-linux-x86_64"
folder=$(stage "$name")
strip -o "$folder/korvane-map" "$linux_exe"
# The drawing and platform libraries the program finds beside itself, the window module it
# loads for a window and the recorder module it loads on the first recording.
linux_libraries=(libkorvane_gfx.so libkorvane_platform.so korvane-window.so korvane-recorder.so)
for library in "${linux_libraries[@]}"; do
  strip -o "$folder/$library" "$(dirname "$linux_exe")/$library"
done
{
  readme './korvane-map' 'Linux, x86-64'
  echo
  echo "It needs SDL2, SDL2_ttf, fontconfig, libpng, ISA-L, giflib and libjpeg-turbo; on Debian:"
  echo "    apt-get install libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libpng16-16 libisal2 libgif7 libjpeg62-turbo"
  echo "Recording (--record) also needs FFmpeg's libraries (libavformat, libavcodec, libswscale)."
} >"$folder/README.txt"
normalise "$folder" korvane-map
for library in "${linux_libraries[@]}"; do chmod 755 "$folder/$library"; done
tar -C "$work" --sort=name --mtime="@0" --owner=0 --group=0 --numeric-owner \
  --format=gnu -cf - "$name" | gzip -n -9 >"$out/$name.tar.gz"

ls -l "$out"/korvane-map-"$version"-*
