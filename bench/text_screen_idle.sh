#!/bin/bash
# Reports what the text screen in the window costs while it waits, under Xvfb: the share
# of one core and the wake-ups a second of the usage text held until a key, of VIEW waiting
# to turn its page (over 5 seconds each), and of the support notice's wait after QUIT (over
# 3.5 of its 5 to 6 seconds). Targets: under 2% of one core, about 20 wake-ups a second.
#
#   text_screen_idle.sh BUILD_DIR        (TEXT_IDLE_SECONDS sets the 5 seconds)
# Reports only; exits non-zero when a figure could not be measured.
set -u

seconds=${TEXT_IDLE_SECONDS:-5}

# -noreset: the server would reset between one program and the next.
XVFB_SERVER_ARGS=-noreset
. "$(dirname "$0")/../tests/window/xvfb_run.bash"
run_in_xvfb "text screen idle" 120 "$0" "$@"

game=$(realpath "$1")/crdmtcga
xwindow=$(realpath "$1")/xwindow
prepare_window_run "text screen idle" "$game" "$xwindow"
cp "$(dirname "$0")/../doc/CRDMTCGA.DOC" "$work/"
status=0

. "$(dirname "$0")/process_figures.bash"

# Starts the game with standard output into a file, so that the window is its text screen.
start_game() {
  (cd "$work" && exec "$game" "$@" </dev/null >"$work/out" 2>&1) &
  pid=$!
}

end_game() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}

measure_waiting() {
  local name=$1
  shift
  start_game "$@"
  if ! timeout 10 xdotool search --sync --name '^Cardomat CGA$' >/dev/null; then
    echo "$name: no window appeared" >&2
    status=1
  else
    sleep 1
    report_idle "$name" "$pid" "$seconds"
  fi
  end_game
}

measure_notice() {
  local wid
  start_game NODISK
  # QUIT's frame on the title, then a click inside it once the title is drawn.
  if ! wid=$("$xwindow" await 'Cardomat CGA' 397 680 '#FF55FF' 10000); then
    echo "support notice: no title appeared" >&2
    status=1
  else
    sleep 0.5
    xdotool mousemove --window "$wid" 480 677 click --delay 0 1
    sleep 0.5
    report_idle "support notice's wait" "$pid" 3.5
  fi
  end_game
}

echo "== the text screen in a window of 960x720 waiting, Xvfb 1280x1024"
measure_waiting "usage text held until a key" HELP
measure_waiting "VIEW waiting for a key" VIEW
measure_notice
exit $status
