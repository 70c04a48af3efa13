#!/bin/bash
# The game itself in a real window under Xvfb: the title screen appears, and a press
# on QUIT ends the program with status 0 after the support notice, which the window
# shows (standard output is a file, no terminal).
#
#   title_window_test.sh BUILD_DIR...
# Exits 0 when every check passes, 1 otherwise; never waits long for anything.
set -u

. "$(dirname "$0")/xvfb_run.bash"
run_in_xvfb "title window test" 60 "$0" "$@"

game=$1/crdmtcga
xwindow=$1/xwindow
prepare_window_run "title window test" "$game" "$xwindow"


# The 960x720 window shows the 320x200 picture three times as wide and 3.6 times as high.
cd "$work" && "$game" NODISK </dev/null >"$work/out" 2>&1 &
pid=$!
# The middle bar (rows 44..47) is the title's first sign.
wid=$("$xwindow" await 'Cardomat CGA' 480 165 "$white" 10000) || give_up "no title in a window"
timeout 5 xdotool windowfocus --sync "$wid" || fail "the window takes no focus"
expect_colour 480 165 "$white" "the bar under the title"
expect_colour 30 165 "$white" "the bar's left end"
expect_colour 480 230 "$black" "between the bars"
# The left edge of the QUIT frame, x 132, rows 178..198: window x 396..398.
expect_colour 397 680 "$magenta" "the QUIT frame"

# A press on QUIT: window (480, 677) is pointer (320, 188), inside the QUIT box. The
# labels follow the frames, then the pointer is set inside BEGIN GAME: move it after that.
sleep 0.5
xdotool mousemove --window "$wid" 480 677
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mouseup 1
for _ in $(seq 30); do
  "$xwindow" text "$wid" | grep -qx "PRESS ANY MOUSE BUTTON TO QUIT, OR WAIT 5 SECONDS." && break
  sleep 0.1
done
"$xwindow" text "$wid" | grep -qx " Cardomat CGA, by its developers. *Version: 1.2" ||
  fail "no support notice in the window"
await_end 10 || give_up "the game still runs after QUIT"
[ $status -eq 0 ] || fail "the game ended with status $status after QUIT"

# The screens put the mouse where they put the arrow: the options menu on MAIN MENU,
# the title on BEGIN GAME. A move of a pixel goes on from there, and a click there
# begins the game.
cd "$work" && "$game" NODISK </dev/null >"$work/out" 2>&1 &
pid=$!
wid=$("$xwindow" await 'Cardomat CGA' 397 680 "$magenta" 10000) || give_up "no title in a window"
timeout 5 xdotool windowfocus --sync "$wid" || fail "the window takes no focus"
xdotool mousemove --window "$wid" 30 30
sleep 0.5
xdotool type O
# MAIN MENU's frame: x 75..242, y 41..59 of the screen.
expect_mouse_in 225 148 726 212 "the options menu"
xdotool type M
# BEGIN GAME's frame: x 80..240, y 80..100.
expect_mouse_in 240 288 720 360 "the title"
xdotool mousemove_relative 1 0
sleep 0.2
xdotool click 1
# The score panel's outer frame, x 5, y 67..104: the game has begun.
expect_colour 16 300 "$cyan" "the score panel after a click where the title put the mouse"
kill "$pid"
wait "$pid" 2>/dev/null
pid=

if [ $failures -ne 0 ]; then
  echo "--- game output:" >&2
  cat "$work/out" >&2
  echo "title window test: $failures failures" >&2
  exit 1
fi
echo "title window test: all checks passed"
