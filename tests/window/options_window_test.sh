#!/bin/bash
# The options menu of the real game in its window under Xvfb, with quick clicks: a
# burst of 18 left clicks on SCORELIMIT in less than a second counts every click, and a
# click on SAVE OPTIONS after them writes the limit they made.
#
#   options_window_test.sh BUILD_DIR...
# Exits 0 when every check passes, 1 otherwise; never waits long for anything.
set -u

. "$(dirname "$0")/xvfb_run.bash"
run_in_xvfb "options window test" 90 "$0" "$@"

game=$1/crdmtcga
xwindow=$1/xwindow
prepare_window_run "options window test" "$game" "$xwindow"

give_up() {
  fail "$*"
  echo "--- game output:" >&2
  cat "$work/out" >&2
  exit 1
}

# The score limit of the options file, characters 9 to 11.
saved_limit() {
  cut -c 9-11 "$work/CARDOMAT.CFG" 2>/dev/null
}

# The game keeps its files in $work: the fresh options file has the limit 100.
(cd "$work" && exec "$game") </dev/null >"$work/out" 2>&1 &
pid=$!
wid=$("$xwindow" await 'Cardomat CGA' 480 165 "$white" 10000) || give_up "no title in a window"
timeout 5 xdotool windowfocus --sync "$wid" || fail "the window takes no focus"
[ "$(saved_limit)" = 100 ] || give_up "the fresh options file holds the limit '$(saved_limit)', not 100"
sleep 0.5
xdotool key o
# The title's middle bar goes; the SCORELIMIT box's left edge (x 115, rows 110..128)
# is window x 345..347.
"$xwindow" await 'Cardomat CGA' 901 163 "$black" 5000 >/dev/null || give_up "no options menu"
expect_colour 346 430 "$magenta" "the SCORELIMIT box"

# Window (398, 426) is pointer (265, 118), inside SCORELIMIT; (735, 652) is pointer
# (490, 181), inside SAVE OPTIONS. Each left click on SCORELIMIT adds 50, and 500 goes
# round to 0: 18 clicks from 100 make 450 (5 would make 350, 16 too).
xdotool mousemove --window "$wid" 398 426
sleep 0.3
start=$(date +%s%N)
xdotool click --repeat 18 --delay 40 1
took=$((($(date +%s%N) - start) / 1000000))
xdotool mousemove --window "$wid" 735 652 click 1
echo "18 clicks sent in $took ms"
for _ in $(seq 150); do
  [ "$(saved_limit)" != 100 ] && break
  kill -0 "$pid" 2>/dev/null || give_up "the game ended in the options menu"
  sleep 0.1
done
[ "$(saved_limit)" = 450 ] ||
  fail "after 18 clicks on SCORELIMIT and SAVE OPTIONS the file holds the limit '$(saved_limit)', not 450"

"$xwindow" close "$wid" || fail "could not ask the window to close"
await_end || give_up "the game still runs after its window was closed"
[ $status -eq 0 ] || fail "the game ended with status $status after its window was closed"

if [ $failures -ne 0 ]; then
  echo "--- game output:" >&2
  cat "$work/out" >&2
  echo "options window test: $failures failures" >&2
  exit 1
fi
echo "options window test: all checks passed"
