#!/bin/bash
# The window keeps its state across fullscreen: under a window manager (openbox) a
# maximized window is maximized again after F11 twice and a plain one comes back at its
# size and place; without one, a moved and resized window comes back where it was.
#
#   window_state_test.sh BUILD_DIR...
# Exits 0 when every check passes, 1 otherwise; never waits long for anything.
set -u

. "$(dirname "$0")/xvfb_run.bash"
[ -n "${WINDOW_TEST_INNER:-}" ] || need_openbox "window state test"
run_in_xvfb "window state test" 60 "$0" "$@"

probe=$1/window_probe
xwindow=$1/xwindow
prepare_window_run "window state test" "$probe" "$xwindow"

give_up() {
  fail "$*"
  cat "$work/out" "$work/wm" >&2
  exit 1
}

# The window's place, size and states on one line.
window_state() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Position: \([0-9]*,[0-9]*\).*/\1/p;s/^ *Geometry: //p' | tr '\n' ' ')
  echo "$geometry$("$xwindow" state "$wid")"
}

expect_state() { expect_output "$1" "$2: the window" window_state; }

# Waits until window_state differs from WAS, then until it holds still.
await_change() {
  local tries=0 now
  while [ $tries -lt 40 ]; do
    now=$(window_state)
    [ "$now" != "$1" ] && break
    sleep 0.1
    tries=$((tries + 1))
  done
  sleep 0.3
}

start_probe() {
  "$probe" 60 >"$work/out" 2>&1 &
  pid=$!
  wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
  [ -n "$wid" ] || give_up "no window named 'Cardomat CGA'"
  timeout 5 xdotool windowfocus --sync "$wid" || fail "the window takes no focus"
}

# Fullscreen and back again, by F11: the window comes back as WAS.
fullscreen_and_back() {
  local was=$1 what=$2
  xdotool key F11
  await_change "$was"
  case "$(window_state)" in
    *_NET_WM_STATE_FULLSCREEN* | *"1280x1024 "*) ;;
    *) fail "$what: F11 made the window '$(window_state)', not fullscreen" ;;
  esac
  xdotool key F11
  expect_state "$was" "$what: back from fullscreen"
}

# Under openbox.
openbox >"$work/wm" 2>&1 &
wm=$!
helpers=$wm
for _ in $(seq 50); do
  "$xwindow" wm && break
  sleep 0.1
done
start_probe
sleep 0.5
plain=$(window_state)
fullscreen_and_back "$plain" "a plain window under openbox"
"$xwindow" maximize "$wid"
await_change "$plain"
maximized=$(window_state)
case "$maximized" in
  *_NET_WM_STATE_MAXIMIZED_VERT*_NET_WM_STATE_MAXIMIZED_HORZ*) ;;
  *) fail "the window manager did not maximize the window: '$maximized'" ;;
esac
fullscreen_and_back "$maximized" "a maximized window under openbox"
kill "$pid"
wait "$pid" 2>/dev/null
kill "$wm"
wait "$wm" 2>/dev/null
helpers=

# Without a window manager: a window moved and resized by the player.
start_probe
xdotool windowsize "$wid" 1000 750 windowmove "$wid" 50 60
expect_state "50,60 1000x750 " "the window moved and resized"
fullscreen_and_back "50,60 1000x750 " "a window without a window manager"
kill "$pid"
wait "$pid" 2>/dev/null
pid=

if [ $failures -ne 0 ]; then
  echo "window state test: $failures failures" >&2
  exit 1
fi
echo "window state test: all checks passed"
