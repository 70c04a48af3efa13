#!/bin/bash
# Under a window manager (openbox) the player's pointer goes where the game put its arrow
# once the window has the focus: started with the pointer inside the window's area, the
# title drawn, the pointer lies inside BEGIN GAME; started with the pointer outside the
# window, it stays where it was. A jump that comes while another window has the focus
# waits for the focus to come back, and a move of the player's own since cancels it.
#
#   focus_pointer_test.sh BUILD_DIR...
# Exits 0 when every check passes, 1 otherwise; never waits long for anything.
set -u

. "$(dirname "$0")/xvfb_run.bash"
[ -n "${WINDOW_TEST_INNER:-}" ] || need_openbox "focus pointer test"
run_in_xvfb "focus pointer test" 90 "$0" "$@"

game=$1/crdmtcga
probe=$1/window_probe
xwindow=$1/xwindow
prepare_window_run "focus pointer test" "$game" "$probe" "$xwindow"

give_up() {
  fail "$*"
  cat "$work/out" "$work/wm" >&2
  exit 1
}

start_openbox

window_at() { "$xwindow" origin "$wid"; }

# Waits until the window $wid has the keyboard focus: 10 s at most, as a loaded machine may
# take a while to map a window of the sanitizer build.
await_focus() {
  local _
  for _ in $(seq 100); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ] && return 0
    sleep 0.1
  done
  fail "$1: the window never got the focus"
}

# Ends the game and waits until its window is gone, so that the next start's window is not
# taken for it (the server may list a window a moment after its program has ended).
stop() {
  local _
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=
  for _ in $(seq 50); do
    [ -z "$(xdotool search --name '^Cardomat CGA$' 2>/dev/null)" ] && return 0
    sleep 0.1
  done
}

# The 960x720 window lies in the middle of the 1280x1024 screen: (640, 512) is inside it,
# (5, 5) outside. BEGIN GAME's frame, x 80..240, y 80..100 of the screen, is window
# x 240..720, y 288..360; the QUIT frame's left edge is window (397, 680).
xdotool mousemove 640 512
sleep 0.2
cd "$work" && "$game" NODISK </dev/null >"$work/out" 2>&1 &
pid=$!
wid=$("$xwindow" await 'Cardomat CGA' 397 680 "$magenta" 10000) || give_up "no title in a window"
await_focus "started under the pointer"
expect_mouse_in 240 288 720 360 "started under the pointer, the title drawn"
stop

xdotool mousemove 5 5
sleep 0.2
cd "$work" && "$game" NODISK </dev/null >"$work/out" 2>&1 &
pid=$!
wid=$("$xwindow" await 'Cardomat CGA' 397 680 "$magenta" 10000) || give_up "no title in a window"
await_focus "started with the pointer outside"
sleep 0.5
[ "$(mouse_at)" = "5 5" ] || fail "the pointer left outside the window moved to $(mouse_at)"
stop

# A jump while another window has the focus: the probe puts its arrow at (400, 150),
# window (600, 541) at 960x720, a second after each J; meanwhile a second probe's window
# takes the focus, and when it has closed the first one is activated again.
"$probe" 60 >"$work/out" 2>&1 &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
[ -n "$wid" ] || give_up "no window named 'Cardomat CGA'"
timeout 5 xdotool windowfocus --sync "$wid" || fail "the probe's window takes no focus"

# Opens the second probe's window over the first and waits until it has the focus.
open_other() {
  local _ id
  "$probe" 60 >"$work/other" 2>&1 &
  other=$!
  helpers="$helpers $other"
  for _ in $(seq 50); do
    for id in $(xdotool search --name '^Cardomat CGA$'); do
      [ "$id" != "$wid" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] && return 0
    done
    sleep 0.1
  done
  give_up "the second window never got the focus"
}

close_other() {
  kill "$other"
  wait "$other" 2>/dev/null
}

# Where the mouse lies in the first window, "X Y".
mouse_in_window() {
  local x y wx wy
  read -r x y <<<"$(mouse_at)"
  read -r wx wy <<<"$(window_at)"
  echo "$((x - wx)) $((y - wy))"
}

xdotool mousemove --window "$wid" 100 100
sleep 0.3
xdotool type J
open_other
sleep 1.5
[ "$(mouse_in_window)" = "100 100" ] ||
  fail "a jump without the focus moved the pointer to $(mouse_in_window)"
close_other
timeout 5 xdotool windowactivate --sync "$wid" || fail "the window takes no focus again"
expect_mouse_in 595 538 605 548 "the focus back after a jump"

# A move of the player's own after the jump: the focus brings no jump.
xdotool mousemove --window "$wid" 100 100
sleep 0.3
xdotool type J
open_other
sleep 1.5
xdotool mousemove --window "$wid" 120 110
sleep 0.3
close_other
timeout 5 xdotool windowactivate --sync "$wid" || fail "the window takes no focus after a move"
sleep 0.5
[ "$(mouse_in_window)" = "120 110" ] ||
  fail "the focus undid the player's move: the mouse is at $(mouse_in_window)"
stop

if [ $failures -ne 0 ]; then
  echo "--- output:" >&2
  cat "$work/out" >&2
  echo "focus pointer test: $failures failures" >&2
  exit 1
fi
echo "focus pointer test: all checks passed"
