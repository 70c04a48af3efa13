#!/bin/bash
# Reports what the options menu, the statistics screen and the high scores screen
# cost while they wait for input in the window, under Xvfb: the share of one core
# over 5 seconds on each (target: under 2% of one core).
#
#   screens_idle.sh BUILD_DIR        (SCREENS_IDLE_SECONDS sets the 5 seconds)
# Reports only; exits non-zero when a figure could not be measured.
set -u

seconds=${SCREENS_IDLE_SECONDS:-5}

# -noreset: the server would reset between one program and the next.
XVFB_SERVER_ARGS=-noreset
. "$(dirname "$0")/../tests/window/xvfb_run.bash"
run_in_xvfb "screens idle" 180 "$0" "$@"

game=$(realpath "$1")/crdmtcga
xwindow=$(realpath "$1")/xwindow
prepare_window_run "screens idle" "$game" "$xwindow"
status=0

. "$(dirname "$0")/process_figures.bash"

# Starts the game in a window of 960x720 (three window pixels a screen pixel across,
# 3.6 down), opens the screen of a title key and reports the share of one core it uses while
# it waits.
measure_screen() {
  local name=$1 key=$2 pid window before after start end
  (cd "$work" && exec "$game" </dev/null >/dev/null 2>&1) &
  pid=$!
  window=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -1)
  if [ -z "$window" ]; then
    echo "$name: no window appeared" >&2
    kill "$pid" 2>/dev/null
    status=1
    return
  fi
  sleep 1
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --window "$window" "$key"
  # The title's middle bar at screen (300, 45) is gone once the screen is open.
  if ! "$xwindow" await 'Cardomat CGA' 901 163 '#000000' 5000 >/dev/null; then
    echo "$name: the screen did not open" >&2
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    status=1
    return
  fi
  sleep 1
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

echo "== screens waiting for input, Xvfb 1280x1024"
measure_screen "options menu" o
measure_screen "high scores screen" h
measure_screen "statistics screen" s
exit $status
