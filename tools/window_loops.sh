#!/usr/bin/env bash
# Runs every window script RUNS times in a row on each build, alongside a CPU load,
# and prints how many runs passed and failed per script and build. The loops of the
# scripts run side by side (PARALLEL at a time); a failed run's output is kept.
#   tools/window_loops.sh [RUNS] [BUILD_DIR...]   default 20 runs, build-test build-sanitize
#   LOAD=N  CPU workers of stress-ng beside the runs (default 8, 0 for none)
#   PARALLEL=N  loops at a time (default 4)
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
shift || true
builds=("$@")
((${#builds[@]})) || builds=(build-test build-sanitize)
load=${LOAD:-8}
parallel=${PARALLEL:-4}
logs=$(mktemp -d /tmp/window_loops.XXXXXX)

for build in "${builds[@]}"; do
  [ -x "$build/crdmtcga" ] || { echo "build $build first (./dev.sh test)" >&2; exit 64; }
done

stress=
if [ "$load" -gt 0 ]; then
  command -v stress-ng >/dev/null || { echo "stress-ng is missing (package stress-ng)" >&2; exit 1; }
  stress-ng --cpu "$load" --timeout 4h --quiet &
  stress=$!
fi
trap '[ -n "$stress" ] && kill "$stress" 2>/dev/null' EXIT

# One script's loop on one build: its figures go to LOGS/NAME.BUILD.result.
loop() {
  local script=$1 build=$2 key run passed=0 failed=0 start
  key=$(basename "$script" .sh).$(basename "$build")
  start=$(date +%s)
  for run in $(seq "$runs"); do
    if bash "$script" "$PWD/$build" >"$logs/$key.$run.log" 2>&1; then
      passed=$((passed + 1))
      rm -f "$logs/$key.$run.log"
    else
      failed=$((failed + 1))
    fi
  done
  echo "$(basename "$script") $build $passed $failed $(($(date +%s) - start))" >"$logs/$key.result"
}

# The loops still running, the load not counted.
loops_running() { echo $(($(jobs -rp | wc -l) - (stress ? 1 : 0))); }

for script in tests/window/*.sh; do
  for build in "${builds[@]}"; do
    while [ "$(loops_running)" -ge "$parallel" ]; do wait -n; done
    loop "$script" "$build" &
  done
done
while [ "$(loops_running)" -gt 0 ]; do wait -n; done

printf '%-26s %-16s %6s %6s %8s\n' script build passed failed seconds
cat "$logs"/*.result | sort | while read -r name build passed failed seconds; do
  printf '%-26s %-16s %6s %6s %8s\n' "$name" "$build" "$passed" "$failed" "$seconds"
done
echo "load: $load stress-ng CPU workers; $parallel loops at a time; logs of failed runs in $logs"
awk '$4 > 0 { failed = 1 } END { exit failed }' "$logs"/*.result
