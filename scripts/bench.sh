#!/usr/bin/env bash
# Builds Release into build-release/ (clang) and the blit benchmark with GCC into
# build-release-gcc/, both at -O2, then runs every benchmark and prints one table: each
# figure, its target, and its ratio to a baseline measured in the same run. The window
# figures come from a private Xvfb server. Usage: scripts/bench.sh [--quick], where --quick
# measures each start once and leaves out the window.
set -euo pipefail
KORVANE_PACKAGES_ONLY=1 source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

QUICK=0
[ "${1:-}" = --quick ] && QUICK=1
RELEASE="$KORVANE_ROOT/build-release"
GCC_RELEASE="$KORVANE_ROOT/build-release-gcc"
JOBS="${KORVANE_BENCH_JOBS:-8}"

configure() {  # configure FOLDER CC CXX
  if [ ! -f "$1/build.ninja" ]; then
    CC="$2" CXX="$3" cmake -S "$KORVANE_ROOT" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
  fi
}
configure "$RELEASE" clang clang++
configure "$GCC_RELEASE" gcc g++
cmake --build "$RELEASE" -j "$JOBS" --target korvane-map blit_bench viewer_runs playback_timing
cmake --build "$GCC_RELEASE" -j "$JOBS" --target blit_bench

LOG="$(mktemp -d "${TMPDIR:-/tmp}/korvane-bench.XXXXXX")"
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$LOG"
}
trap cleanup EXIT

# Each program prints its table rows ("| figure | now | target | ratio |") among its own output,
# which goes to the log.
# Google Benchmark's reporter colours its lines even into a file; the escapes go first.
rows() { sed 's/\x1b\[[0-9;]*m//g' "$1" | grep '^| ' || true; }

echo "== blits (clang)"; "$RELEASE/bench/blit_bench" --benchmark_color=false >"$LOG/blit-clang.txt" 2>&1
echo "== blits (GCC)"; "$GCC_RELEASE/bench/blit_bench" --benchmark_color=false >"$LOG/blit-gcc.txt" 2>&1
echo "== viewer runs"
REPEAT=5
[ "$QUICK" = 1 ] && REPEAT=1
"$RELEASE/bench/viewer_runs" "$RELEASE/core/korvane-map" --repeat "$REPEAT" >"$LOG/viewer.txt" 2>&1 ||
  { cat "$LOG/viewer.txt"; exit 1; }

echo "== paced area 16 in the window, under Xvfb (about 80 s)"
WINDOW_ROW="| paced area 16 in the window | no X server could start | <= 3 %, <= 1 ms | |"
if [ "$QUICK" = 1 ]; then
  WINDOW_ROW="| paced area 16 in the window | not run (--quick) | <= 3 %, <= 1 ms | |"
elif command -v Xvfb >/dev/null; then
  for _ in 1 2 3 4 5 6 7 8; do
    display=$((100 + RANDOM % 800))
    [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$LOG/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
      DISPLAY=":$display" xdpyinfo >/dev/null 2>&1 && break
      sleep 0.1
    done
    if DISPLAY=":$display" xdpyinfo >/dev/null 2>&1; then
      if DISPLAY=":$display" "$RELEASE/bench/playback_timing" --window >"$LOG/window.txt" 2>&1; then
        WINDOW_ROW="$(rows "$LOG/window.txt")"
      else
        WINDOW_ROW="| paced area 16 in the window | failed: $(tail -n 1 "$LOG/window.txt") | <= 3 %, <= 1 ms | |"
      fi
      break
    fi
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  done
fi

echo
echo "| figure | now | target | against the same run's baseline |"
echo "|---|---|---|---|"
rows "$LOG/viewer.txt"
echo "$WINDOW_ROW"
rows "$LOG/blit-clang.txt"
rows "$LOG/blit-gcc.txt"
