#!/bin/bash
# Reports what an open window costs while it waits for input, under Xvfb: CPU
# time of the window probe and of the game's first screen over 10 seconds
# (target: under 2% of one core), then the draw benchmarks with the window.
#
#   window_idle.sh BUILD_DIR        (WINDOW_IDLE_SECONDS sets the 10 seconds)
# Reports only; exits non-zero when a figure could not be measured.
set -u

seconds=${WINDOW_IDLE_SECONDS:-10}

if [ -z "${WINDOW_IDLE_INNER:-}" ]; then
  if [ $# -ne 1 ]; then
    echo "usage: window_idle.sh BUILD_DIR" >&2
    exit 2
  fi
  for tool in xvfb-run xauth xdotool timeout; do
    if ! command -v "$tool" >/dev/null; then
      echo "window idle: $tool is missing (packages xvfb, xauth, xdotool)" >&2
      exit 1
    fi
  done
  # -noreset: the server would reset between one program and the next.
  WINDOW_IDLE_INNER=1 exec timeout -k 5 180 \
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" "$0" "$@"
fi

build=$1
unset CARDOMAT_VIDEO CARDOMAT_INPUT CARDOMAT_MOUSE SDL_VIDEODRIVER
status=0

# CPU time of a process and all its threads so far, in nanoseconds.
cpu_ns() {
  local total=0 task run
  for task in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$task" || return 1
    total=$((total + run))
  done
  echo $total
}

# Starts a program, waits until its window is up and settled, and reports the
# share of one core it uses over the next $seconds seconds.
measure_idle() {
  local name=$1 pid before after start end
  shift
  "$@" >/dev/null 2>&1 &
  pid=$!
  if ! timeout 10 xdotool search --sync --name '^Cardomat CGA$' >/dev/null; then
    echo "$name: no window appeared" >&2
    kill "$pid" 2>/dev/null
    status=1
    return
  fi
  sleep 2
  before=$(cpu_ns "$pid") && start=$(date +%s%N)
  sleep "$seconds"
  after=$(cpu_ns "$pid") && end=$(date +%s%N)
  if [ -z "$before" ] || [ -z "$after" ]; then
    echo "$name: ended before it could be measured" >&2
    status=1
  else
    awk -v name="$name" -v cpu=$((after - before)) -v wall=$((end - start)) 'BEGIN {
        printf "%s: %.2f%% of one core (%.0f ms CPU in %.1f s waiting; target under 2%%)\n",
               name, 100 * cpu / wall, cpu / 1e6, wall / 1e9 }'
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

echo "== window waiting for input, Xvfb 1280x1024, window 960x720"
measure_idle "window probe (pointer and key polling)" "$build/window_probe" 60
measure_idle "crdmtcga first screen" "$build/crdmtcga"

echo "== drawing a screen of text and cards"
if [ -x "$build/cardomat_bench" ]; then
  "$build/cardomat_bench" --benchmark_filter='DrawTableScreen|PollUnchangedWindow' || status=1
else
  echo "no $build/cardomat_bench (configure with CARDOMAT_BENCH=ON)" >&2
  status=1
fi
exit $status
