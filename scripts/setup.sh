#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, then configures and builds
# into build/ (reused by later runs). Sourced by run.sh and test.sh.
set -euo pipefail

KORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KORVANE_BUILD="${KORVANE_BUILD:-$KORVANE_ROOT/build}"

KORVANE_PACKAGES=(
  cmake ninja-build pkg-config g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev libisal-dev libgif-dev libjpeg62-turbo-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  fonts-ipafont-gothic
  xvfb xdotool x11-utils imagemagick
  # The check's JSON test reads the report with python3; the data-format picture's labels need a font.
  python3 fonts-dejavu-core
  # SDL's X11 message box draws its text with the X core fonts; without them no box appears.
  xfonts-base
)

korvane_install_packages() {
  local missing=()
  for p in "${KORVANE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing. Install them, then run this again:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  # Another apt-get (an unattended upgrade on a new machine) may hold the lock: wait for it.
  local wait_for_lock=(-o DPkg::Lock::Timeout=300)
  DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# korvane_build DIR CMAKE_OPTION...: configures DIR once, then brings it up to date.
korvane_build() {
  local dir="$1"
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$KORVANE_ROOT" -B "$dir" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  fi
  cmake --build "$dir"
}

korvane_install_packages
# Scripts with build folders of their own set KORVANE_PACKAGES_ONLY=1.
if [ "${KORVANE_PACKAGES_ONLY:-0}" != 1 ]; then
  korvane_build "$KORVANE_BUILD" -DKORVANE_FUZZ=ON -DKORVANE_TSAN_TESTS=ON
fi
