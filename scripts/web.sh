#!/usr/bin/env bash
# Builds the viewer as a web page into build-web/page/ and runs the web tests: the unit tests
# under node and the page in Debian's chromium, whose frames must equal the desktop build's.
# Installs what is missing first (Debian packages, and puppeteer-core from the lock file,
# without a browser of its own).
#   scripts/web.sh               build and test
#   scripts/web.sh --screenshot  also remake docs/web_page.png
set -euo pipefail

# The desktop build (build/), whose headless captures the page is compared with.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

KORVANE_WEB_BUILD="${KORVANE_WEB_BUILD:-$KORVANE_ROOT/build-web}"
KORVANE_JOBS="${KORVANE_JOBS:-$(nproc)}"

KORVANE_PACKAGES=(emscripten node-acorn googletest chromium fonts-ipafont-gothic)
# Node and npm may come from elsewhere than Debian; Debian's are taken only when missing.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  KORVANE_PACKAGES+=(nodejs npm)
fi
korvane_install_packages

# emcc runs its JavaScript parts with Debian's acorn.
acorn_package="$(dpkg -L node-acorn | grep '/acorn/package.json$')"
export NODE_PATH="$(dirname "$(dirname "$acorn_package")")"

cd "$KORVANE_ROOT"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
fi

if [ ! -f "$KORVANE_WEB_BUILD/build.ninja" ]; then
  emcmake cmake -S "$KORVANE_ROOT" -B "$KORVANE_WEB_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKORVANE_DESKTOP_BUILD="$KORVANE_BUILD" >/dev/null
fi
cmake --build "$KORVANE_WEB_BUILD" -j "$KORVANE_JOBS"

cd "$KORVANE_WEB_BUILD"
if [ "${1:-}" = "--screenshot" ]; then
  KORVANE_WEB_SCREENSHOT="$KORVANE_ROOT/docs/web_page.png" ctest --output-on-failure -R '^web_page_e2e$'
fi
ctest --output-on-failure -j "$KORVANE_JOBS" --timeout 600
