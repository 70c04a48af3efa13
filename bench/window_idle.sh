#!/bin/bash
# Reports what an open window costs while it waits for input, under Xvfb: CPU
# time and wake-ups of the window probe and of the game's first screen over 10
# seconds (targets: under 2% of one core, about 20 wake-ups a second at most),
# how late a key is seen while it waits, then the draw benchmarks with the window.
#
#   window_idle.sh BUILD_DIR        (WINDOW_IDLE_SECONDS sets the 10 seconds)
# Reports only; exits non-zero when a figure could not be measured.
set -u

seconds=${WINDOW_IDLE_SECONDS:-10}

# -noreset: the server would reset between one program and the next.
XVFB_SERVER_ARGS=-noreset
. "$(dirname "$0")/../tests/window/xvfb_run.bash"
run_in_xvfb "window idle" 180 "$0" "$@"

build=$1
unset CARDOMAT_VIDEO CARDOMAT_INPUT CARDOMAT_MOUSE SDL_VIDEODRIVER
status=0

. "$(dirname "$0")/process_figures.bash"

# Reports how long the waiting probe takes to print a key after xdotool sends it,
# the median of ten (xdotool's own start-up included).
measure_reaction() {
  local out pid wid i t0 n times=()
  out=$(mktemp)
  "$build/window_probe" 60 >"$out" 2>/dev/null &
  pid=$!
  wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
  timeout 5 xdotool windowfocus --sync "$wid"
  sleep 1
  for i in $(seq 10); do
    n=$(grep -c '^key' "$out")
    t0=$(date +%s%N)
    xdotool key a
    while [ "$(grep -c '^key' "$out")" -le "$n" ]; do sleep 0.001; done
    times+=($((($(date +%s%N) - t0) / 1000000)))
    sleep 0.3
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rm -f "$out"
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
      printf "window probe: a key is seen %d ms after xdotool sends it (median of %d, %d to %d)\n",
             t[int((NR + 1) / 2)], NR, t[1], t[NR] }'
}

# Reports how late a timed message of the screens' kind ends after its clock second.
measure_timed() {
  "$build/window_probe" timed 5 2>/dev/null | sed -n 's/^timed late //p' | sort -n | awk '
      { t[NR] = $1 } END {
      if (NR == 0) { print "window probe: no timed message ended"; exit 1 }
      printf "window probe: a timed message ends %d ms after its second (median of %d, at most %d)\n",
             t[int((NR + 1) / 2)], NR, t[NR] }' || status=1
}

echo "== window waiting for input, Xvfb 1280x1024, window 960x720"
measure_idle "window probe (pointer and key polling)" "$build/window_probe" 60
measure_idle "crdmtcga first screen" "$build/crdmtcga" NODISK  # writes nothing here
measure_reaction
measure_timed

echo "== drawing a screen of text and cards"
if [ -x "$build/cardomat_bench" ]; then
  "$build/cardomat_bench" --benchmark_filter='DrawTableScreen|PollUnchangedWindow' || status=1
else
  echo "no $build/cardomat_bench (configure with CARDOMAT_BENCH=ON)" >&2
  status=1
fi
exit $status
