#!/usr/bin/env bash
# Soak of the game loop, headless: whole matches from fixed seeds 1..N with random
# input, checked after every step (tests/play/match_soak_test.cpp). Prints the figures
# and ends with the test's status.
#   tools/soak.sh [RUNS] [BUILD_DIR]     default 3000 runs, build-test
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3000}
build=${2:-build-test}
[ -x "$build/cardomat_tests" ] || { echo "build $build first (./dev.sh quick)" >&2; exit 64; }
log=$(mktemp)
CARDOMAT_VIDEO=headless CARDOMAT_SOAK_MATCHES="$runs" "$build/cardomat_tests" \
  --gtest_filter='MatchSoak.*' >"$log" 2>&1
status=$?
grep -E '^soak:|Failure|Which is' "$log"
rm -f "$log"
exit $status
