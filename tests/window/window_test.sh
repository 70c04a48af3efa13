#!/bin/bash
# The game's window under Xvfb: its 4:3 shape, the picture and the pointer in it,
# letterboxing, and the pointer, buttons and keys as the program reads them;
# closing the window ends the program with status 0.
#
#   window_test.sh BUILD_DIR...
# Runs the checks with the window_probe and xwindow of each build directory.
# Exits 0 when every check passes, 1 otherwise; never waits long for anything.
set -u

if [ -z "${WINDOW_TEST_INNER:-}" ]; then
  if [ $# -eq 0 ]; then
    echo "usage: window_test.sh BUILD_DIR..." >&2
    exit 2
  fi
  for tool in xvfb-run xauth xdotool timeout; do
    if ! command -v "$tool" >/dev/null; then
      echo "window test: $tool is missing (packages xvfb, xauth, xdotool)" >&2
      exit 1
    fi
  done
  status=0
  for build in "$@"; do
    echo "window test with $build"
    WINDOW_TEST_INNER=1 timeout -k 5 100 \
      xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$build" || status=1
  done
  exit $status
fi

probe=$1/window_probe
xwindow=$1/xwindow
for program in "$probe" "$xwindow"; do
  if [ ! -x "$program" ]; then
    echo "window test: $program is missing" >&2
    exit 1
  fi
done

unset CARDOMAT_VIDEO CARDOMAT_INPUT CARDOMAT_MOUSE SDL_VIDEODRIVER
# In a sanitizer build: D-Bus and Mesa keep allocations past the end of the
# program, which the leak checker would count against it (the unit tests check ours).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
out=$work/out
failures=0
seen=0  # lines of the probe's output already matched
pid=

cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

give_up() {
  fail "$*"
  echo "--- probe output:" >&2
  cat "$out" "$work/err" >&2
  exit 1
}

# Waits for LINE in the probe's output after the lines already matched. A key
# seen on the way that is not LINE is a failure: every key must arrive in order.
expect_line() {
  local line=$1 tries=0 n
  while [ $tries -lt 50 ]; do
    n=$(tail -n +$((seen + 1)) "$out" | grep -n -x -F -m 1 -- "$line" | cut -d: -f1)
    if [ -n "$n" ]; then
      local stray
      stray=$(tail -n +$((seen + 1)) "$out" | head -n $((n - 1)) | grep '^key' | tr '\n' ' ')
      [ -n "$stray" ] && fail "before '$line' came unexpected keys: $stray"
      seen=$((seen + n))
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || give_up "the probe ended while waiting for '$line'"
    sleep 0.1
    tries=$((tries + 1))
  done
  fail "no '$line' from the probe"
}

geometry() {
  xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p'
}

expect_geometry() {
  local want=$1 tries=0 got
  while [ $tries -lt 30 ]; do
    got=$(geometry)
    [ "$got" = "$want" ] && return 0
    sleep 0.1
    tries=$((tries + 1))
  done
  fail "window geometry $got, expected $want"
}

# Colour of one window pixel as #RRGGBB.
colour_at() {
  "$xwindow" pixel "$wid" "$1" "$2"
}

# Waits until the window shows COLOUR at X Y (the picture is presented shortly after a change).
expect_colour() {
  local x=$1 y=$2 want=$3 what=$4 tries=0 got
  while [ $tries -lt 30 ]; do
    got=$(colour_at "$x" "$y")
    [ "$got" = "$want" ] && return 0
    sleep 0.1
    tries=$((tries + 1))
  done
  fail "$what: colour at $x,$y is $got, expected $want"
}

black='#000000'
cyan='#55FFFF'    # palette C1 index 1
magenta='#FF55FF' # index 2
white='#FFFFFF'   # index 3

"$probe" 60 >"$out" 2>"$work/err" &
pid=$!
expect_line "ready"
wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
[ -n "$wid" ] || give_up "no window named 'Cardomat CGA'"
timeout 5 xdotool windowfocus --sync "$wid" || fail "the window takes no focus"

# The window opens at 960x720 and shows the four quadrants of the probe's picture.
expect_geometry 960x720
expect_colour 240 180 "$cyan" "top left quadrant"
expect_colour 720 180 "$black" "top right quadrant"
expect_colour 240 540 "$white" "bottom left quadrant"
expect_colour 720 540 "$magenta" "bottom right quadrant"

# Window pixel (300, 216) is driver unit (300 * 640 / 960, 216 * 200 / 720).
xdotool mousemove --window "$wid" 300 216
expect_line "pointer 200 60 0"
# The arrow's hot spot is (-1, -1): its image starts at unit (201, 61). Inside
# it the cursor mask turns cyan white; below its tip the screen mask gives black.
expect_colour 305 241 "$white" "pointer body"
expect_colour 314 254 "$black" "pointer outline"
expect_colour 330 241 "$cyan" "screen beside the pointer"

# Buttons: left 1, right 2, middle 3, left and right together 4.
xdotool mousedown 1
expect_line "pointer 200 60 1"
xdotool mouseup 1
expect_line "pointer 200 60 0"
xdotool mousedown 3
expect_line "pointer 200 60 2"
xdotool mouseup 3
expect_line "pointer 200 60 0"
xdotool mousedown 2
expect_line "pointer 200 60 3"
xdotool mouseup 2
expect_line "pointer 200 60 0"
xdotool mousedown 1 mousedown 3
expect_line "pointer 200 60 4"
xdotool mouseup 3 mouseup 1
expect_line "pointer 200 60 0"

# Keys as DOS codes; extended keys as 0 and the scan code.
xdotool type "aZ~ "
for code in 97 90 126 32; do expect_line "key $code"; done
xdotool key Return Escape BackSpace Tab
for code in 13 27 8 9; do expect_line "key $code"; done
xdotool key Up Down Left Right Home End Prior Next Insert Delete F1 F10 F12
for scan in 72 80 75 77 71 79 73 81 82 83 59 68 134; do
  expect_line "key 0"
  expect_line "key $scan"
done
# The keypad with Num Lock off (as Xvfb starts): cursor keys, and Enter.
xdotool key KP_Up KP_Delete KP_Enter
for line in "key 0" "key 72" "key 0" "key 83" "key 13"; do expect_line "$line"; done

# F11 and Alt+Enter switch fullscreen (which needs a window manager to show)
# and never reach the key buffer.
xdotool key F11 F11 alt+Return alt+Return
xdotool type "b"
expect_line "key 98"

# A wide window keeps the picture at 4:3 between black bars: 800x600 from x 200.
xdotool windowsize "$wid" 1200 600
expect_geometry 1200x600
expect_colour 100 300 "$black" "left bar"
expect_colour 1100 300 "$black" "right bar"
expect_colour 400 150 "$cyan" "top left quadrant, letterboxed"
expect_colour 900 450 "$magenta" "bottom right quadrant, letterboxed"
xdotool mousemove --window "$wid" 600 450
expect_line "pointer 320 150 0"
xdotool mousemove --window "$wid" 100 30
expect_line "pointer 0 10 0"

# Closing the window ends the program at once with status 0.
"$xwindow" close "$wid" || fail "could not ask the window to close"
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  give_up "the probe still runs after its window was closed"
fi
wait "$pid"
status=$?
pid=
[ $status -eq 0 ] || fail "the probe ended with status $status after its window was closed"

if [ $failures -ne 0 ]; then
  echo "--- probe output:" >&2
  cat "$out" "$work/err" >&2
  echo "window test: $failures failures" >&2
  exit 1
fi
echo "window test: all checks passed"
