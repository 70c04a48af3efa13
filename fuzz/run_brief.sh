#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each briefly; an input that runs
# longer than 20 s is a failure (a hang), not a wait.
#   run_brief.sh [SECONDS]   (default 20 seconds a target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
[[ ${1:-} =~ ^[0-9]+$ ]] && seconds=$1
build=build-fuzz
# The leak checker skips only the system libraries that tests/lsan.supp names.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCARDOMAT_FUZZ=ON -DCARDOMAT_BENCH=OFF \
  -DCARDOMAT_WERROR=ON >/dev/null
targets=()
for src in fuzz/*.cpp; do targets+=("$(basename "${src%.cpp}")"); done
cmake --build "$build" -j"${CARDOMAT_JOBS:-$(nproc)}" --target "${targets[@]}"
for target in "${targets[@]}"; do
  corpus=$(mktemp -d)
  echo "fuzzing $target for ${seconds}s"
  log="$build/$target.log"
  status=0
  "$build/$target" -max_total_time="$seconds" -timeout=20 -max_len=1024 -print_final_stats=1 \
    -artifact_prefix="$build/" "$corpus" >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|SUMMARY)' "$log" || true
  rm -rf "$corpus"
  if [ "$status" -ne 0 ]; then
    tail -40 "$log" >&2
    echo "$target: the fuzzer found a failure (status $status)" >&2
    exit 1
  fi
done
