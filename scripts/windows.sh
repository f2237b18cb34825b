#!/usr/bin/env bash
# Cross-builds the 32-bit Windows viewer with mingw-w64 into build-win32/ and runs its tests
# under Wine, in a 32-bit Japanese-locale prefix kept in the build folder, on a private Xvfb
# server. Installs what is missing first. The frames are compared with those of the Linux
# build in build/, which is made first when it is missing (scripts/test.sh makes it too).
set -euo pipefail

KORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KORVANE_BUILD="${KORVANE_BUILD:-$KORVANE_ROOT/build}"
KORVANE_WIN_BUILD="${KORVANE_WIN_BUILD:-$KORVANE_ROOT/build-win32}"

KORVANE_WIN_PACKAGES=(
  cmake ninja-build zip unzip
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
  googletest
  wine wine32:i386
  xvfb xdotool x11-utils xclip imagemagick
  fonts-ipafont-gothic locales
)

korvane_win_missing() {
  local p
  for p in "${KORVANE_WIN_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}

korvane_win_install() {
  local missing
  mapfile -t missing < <(korvane_win_missing)
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing. Install them, then run this again:"
    echo "  sudo dpkg --add-architecture i386 && sudo apt-get update"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  local lock=(-o DPkg::Lock::Timeout=300)
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# Wine takes the prefix's language from the locale it starts in.
korvane_win_locale() {
  if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
    localedef -i ja_JP -c -f UTF-8 ja_JP.UTF-8
  fi
}

korvane_linux_viewer() {
  if [ ! -x "$KORVANE_BUILD/core/korvane-map" ] ||
     [ ! -x "$KORVANE_BUILD/tools/demo_data/korvane-demo-data" ]; then
    bash "$KORVANE_ROOT/scripts/setup.sh"
  else
    cmake --build "$KORVANE_BUILD" --parallel "${KORVANE_JOBS:-8}" --target korvane-map korvane-demo-data
  fi
}

korvane_win_build() {
  if [ ! -f "$KORVANE_WIN_BUILD/build.ninja" ]; then
    cmake -S "$KORVANE_ROOT" -B "$KORVANE_WIN_BUILD" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$KORVANE_ROOT/cmake/mingw-w64-i686.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_LINUX_BUILD="$KORVANE_BUILD" >/dev/null
  fi
  cmake --build "$KORVANE_WIN_BUILD" --parallel "${KORVANE_JOBS:-8}"
}

# A 32-bit prefix, made once: Japanese locale, no Mono or Gecko installers, and windows not
# handed to a window manager (without one, Wine would wait 2 s for it on every close).
korvane_win_prefix() {
  export WINEPREFIX="$KORVANE_WIN_BUILD/wine-prefix" WINEARCH=win32 WINEDEBUG=-all
  export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/.korvane-ready" ]; then
    rm -rf "$WINEPREFIX"
    DISPLAY="" wineboot --init >/dev/null 2>&1
    DISPLAY="" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.korvane-ready"
  fi
}

KORVANE_XVFB_PID=""
korvane_win_cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$KORVANE_XVFB_PID" ]; then
    kill "$KORVANE_XVFB_PID" 2>/dev/null || true
    wait "$KORVANE_XVFB_PID" 2>/dev/null || true
  fi
}

# One X server for every Wine process of the run, on a display number of its own; Wine's
# services start from it once, with output that no test waits on.
korvane_win_session() {
  local display tries=0
  while :; do
    display=$((100 + RANDOM % 800))
    if [ ! -e "/tmp/.X11-unix/X$display" ] && [ ! -e "/tmp/.X$display-lock" ]; then
      Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      KORVANE_XVFB_PID=$!
      for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$display" ] && break
        sleep 0.1
      done
      if [ -e "/tmp/.X11-unix/X$display" ] && kill -0 "$KORVANE_XVFB_PID" 2>/dev/null; then
        break
      fi
      KORVANE_XVFB_PID=""
    fi
    tries=$((tries + 1))
    [ "$tries" -lt 10 ] || { echo "no free X display for the window test" >&2; exit 1; }
  done
  export DISPLAY=":$display"
  trap korvane_win_cleanup EXIT
  # A server of this prefix left running by an earlier run serves this one as well.
  wineserver -p 2>/dev/null || true
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

korvane_win_install
korvane_win_locale
korvane_linux_viewer
korvane_win_build
korvane_win_prefix
korvane_win_session
cd "$KORVANE_WIN_BUILD"
ctest --output-on-failure -j 8 --timeout 600
