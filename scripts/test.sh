#!/usr/bin/env bash
# Sets up as run.sh does, then runs the whole test suite through ctest.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$KORVANE_BUILD"
ctest --output-on-failure -j "$(nproc)" --timeout 600
