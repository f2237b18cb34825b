#!/usr/bin/env bash
# Sets up as run.sh does, then runs the whole test suite through ctest; then builds the suite
# a second time under AddressSanitizer and UndefinedBehaviorSanitizer (into build-asan/) and
# runs it again there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
(cd "$KORVANE_BUILD" && ctest --output-on-failure -j "$(nproc)" --timeout 600)

KORVANE_ASAN_BUILD="${KORVANE_ASAN_BUILD:-$KORVANE_ROOT/build-asan}"
korvane_build "$KORVANE_ASAN_BUILD" -DKORVANE_ASAN_UBSAN=ON
suppressions="$KORVANE_ROOT/tests/sanitizers"
# The viewer and the test programs run their own child processes: the options reach them all.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$KORVANE_ASAN_BUILD"
ctest --output-on-failure -j "$(nproc)" --timeout 600
