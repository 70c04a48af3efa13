#!/bin/bash
# The game's window under Xvfb: its 4:3 shape, the picture and the pointer in it,
# letterboxing, and the pointer, buttons and keys as the program reads them;
# closing the window ends the program with status 0.
#
#   window_test.sh BUILD_DIR...
# Runs the checks with the window_probe and xwindow of each build directory.
# Exits 0 when every check passes, 1 otherwise; never waits long for anything.
set -u

. "$(dirname "$0")/xvfb_run.bash"
run_in_xvfb "window test" 100 "$0" "$@"

probe=$1/window_probe
xwindow=$1/xwindow
prepare_window_run "window test" "$probe" "$xwindow" "$1/crdmtcga"
out=$work/out
seen=0  # lines of the probe's output already matched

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

# Waits for the probe's pointer lines up to LAST, a pointer line that comes after the
# changes, then checks that the buttons changed exactly at the places given ("X Y
# BUTTONS" each, in order) and nowhere else, from the last pointer line matched before.
#   expect_button_changes LAST CHANGE...
expect_button_changes() {
  local last=$1 tries=0 before report want
  shift
  want=$(printf '%s,' "$@")
  before=$(head -n "$seen" "$out" | grep '^pointer' | tail -n 1)
  while [ $tries -lt 50 ]; do
    # "N CHANGES": LAST is the Nth line after those matched.
    report=$(tail -n +$((seen + 1)) "$out" | awk -v last="$last" -v count=$# \
      -v before="${before##* }" '
      $1 != "pointer" { next }
      $4 != before { changes = changes $2 " " $3 " " $4 ","; found++ }
      { before = $4 }
      $0 == last && found >= count { print NR, changes; exit }')
    if [ -n "$report" ]; then
      [ "${report#* }" = "$want" ] || fail "the buttons changed at ${report#* }not at $want"
      seen=$((seen + ${report%% *}))
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || give_up "the probe ended while waiting for '$last'"
    sleep 0.1
    tries=$((tries + 1))
  done
  fail "no '$last' after the buttons changed at $want"
}

geometry() {
  xdotool getwindowgeometry "$wid" | sed -n 's/^ *Geometry: //p'
}

expect_geometry() { expect_output "$1" "window geometry" geometry; }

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

# Out of the window the arrow is not drawn, neither where it was nor at the edge
# where the pointer left (unit 0, 0); back in, it is.
xdotool mousemove 5 5
expect_line "pointer 0 0 0"
expect_colour 305 241 "$cyan" "where the arrow was, the pointer out of the window"
expect_colour 5 25 "$cyan" "at the window's corner, the pointer out of the window"
xdotool mousemove --window "$wid" 300 216
expect_line "pointer 200 60 0"
expect_colour 305 241 "$white" "pointer body, the pointer back in the window"

# The program's jump moves the player's pointer along: to unit (400, 150), the
# middle of window pixels 600..601 and 540..543, and a move goes on from there.
window_x=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Position: \([0-9]*\),.*/\1/p')
window_y=$(xdotool getwindowgeometry "$wid" | sed -n 's/^ *Position: [0-9]*,\([0-9]*\).*/\1/p')
mouse_at() { xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p'; }
xdotool key j
expect_line "key 106"
expect_line "pointer 400 150 0"
[ "$(mouse_at)" = "$((window_x + 600)) $((window_y + 541))" ] ||
  fail "after the jump the mouse is at $(mouse_at), not at the window's 600,541"
xdotool mousemove_relative 2 0
expect_line "pointer 401 150 0"
# Without the focus the jump moves the arrow alone.
xdotool mousemove --window "$wid" 300 216
expect_line "pointer 200 60 0"
"$xwindow" unfocus
xdotool key --window "$wid" j
expect_line "key 106"
expect_line "pointer 400 150 0"
sleep 0.3
[ "$(mouse_at)" = "$((window_x + 300)) $((window_y + 216))" ] ||
  fail "without the focus the jump moved the mouse to $(mouse_at)"
timeout 5 xdotool windowfocus --sync "$wid" || fail "the window takes no focus again"
xdotool mousemove --window "$wid" 301 216 mousemove --window "$wid" 300 216
expect_line "pointer 200 60 0"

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

# A click with no time between press and release is still a press and a release.
for _ in 1 2 3; do
  xdotool click 1
  expect_line "pointer 200 60 1"
  expect_line "pointer 200 60 0"
done
xdotool click 3
expect_line "pointer 200 60 2"
expect_line "pointer 200 60 0"
# Clicks that follow each other quicker than a poll's press and release are each one
# press and one release, in their order and at their places.
xdotool click --repeat 3 --delay 12 1
for _ in 1 2 3; do
  expect_line "pointer 200 60 1"
  expect_line "pointer 200 60 0"
done
# Each press and release is read where it happened, in order: a release before a move
# that came after it, a press after the move that came before it. How the moves fall
# into polls is the program's affair; where the buttons change is not.
xdotool click --delay 0 1 mousemove --window "$wid" 400 300 click --delay 0 1 mousemove --window "$wid" 300 216
expect_button_changes "pointer 200 60 0" "200 60 1" "200 60 0" "266 83 1" "266 83 0"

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

# F11 and Alt+Enter switch fullscreen and never reach the key buffer.
xdotool key F11 F11 alt+Return alt+Return
xdotool type "b"
expect_line "key 98"
expect_geometry 960x720

# Fullscreen without a window manager: the picture fills the screen at 4:3,
# 1280x960 from y 32, after every switch, and the window is as it was after it.
expect_fullscreen() {
  expect_geometry 1280x1024
  expect_colour 640 10 "$black" "$1: top bar"
  expect_colour 640 1012 "$black" "$1: bottom bar"
  expect_colour 320 272 "$cyan" "$1: top left quadrant"
  expect_colour 960 272 "$black" "$1: top right quadrant"
  expect_colour 320 752 "$white" "$1: bottom left quadrant"
  expect_colour 960 752 "$magenta" "$1: bottom right quadrant"
}
expect_windowed() {
  expect_geometry 960x720
  expect_colour 240 180 "$cyan" "$1: top left quadrant"
  expect_colour 720 540 "$magenta" "$1: bottom right quadrant"
}
xdotool key F11
expect_fullscreen "after F11"
xdotool mousemove --window "$wid" 640 512
expect_line "pointer 320 100 0"
xdotool key F11
expect_windowed "after F11 again"
xdotool key alt+Return
expect_fullscreen "after Alt+Enter"
xdotool key alt+Return
expect_windowed "after Alt+Enter again"
xdotool mousemove --window "$wid" 300 216
expect_line "pointer 200 60 0"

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

# No size of window stops the program: at one pixel the pointer still maps,
# and the window grows back to its minimum size.
xdotool windowsize "$wid" 1 1
xdotool mousemove --window "$wid" 0 0
xdotool mousemove --window "$wid" 1 1
expect_geometry 320x240
kill -0 "$pid" 2>/dev/null || give_up "the probe ended when its window was made one pixel small"
xdotool mousemove --window "$wid" 160 120
expect_line "pointer 320 100 0"

# Closing the window ends the program at once with status 0.
"$xwindow" close "$wid" || fail "could not ask the window to close"
await_end || give_up "the probe still runs after its window was closed"
[ $status -eq 0 ] || fail "the probe ended with status $status after its window was closed"

# A screen whose last choice reads the buttons after six other reads, on a machine so
# slow that its loop takes 175 ms, still takes every quick click, at its place.
: >"$out"
seen=0
"$probe" checks 6 25 >"$out" 2>"$work/err" &
pid=$!
expect_line "ready"
wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
[ -n "$wid" ] || give_up "no window named 'Cardomat CGA' for the slow checks"
timeout 5 xdotool windowfocus --sync "$wid" || fail "the window takes no focus for the slow checks"
xdotool mousemove --window "$wid" 300 216 click --delay 0 1 \
  mousemove --window "$wid" 400 300 click --delay 0 1 click --delay 0 1
for line in "chosen 200 60" released "chosen 266 83" released "chosen 266 83" released; do
  expect_line "$line"
done
"$xwindow" close "$wid" || fail "could not ask the slow checks' window to close"
await_end || give_up "the slow checks still run after their window was closed"

# The game itself takes a click with no time between press and release: QUIT
# on the title screen (window 480,677, inside its box) ends it with status 0, after
# the notice's wait of up to six seconds.
game=$1/crdmtcga
(cd "$work" && exec "$game" NODISK </dev/null >"$work/game" 2>&1) &
pid=$!
wid=$("$xwindow" await 'Cardomat CGA' 397 680 "$magenta" 10000) || give_up "no QUIT in a window"
timeout 5 xdotool windowfocus --sync "$wid" || fail "the game's window takes no focus"
# The labels follow the frames, then the pointer is set inside BEGIN GAME: a click
# before that would be taken at BEGIN GAME's place.
sleep 0.5
xdotool mousemove --window "$wid" 480 677 click --delay 0 1
if await_end 10; then
  [ $status -eq 0 ] || fail "the game ended with status $status after a quick click on QUIT"
else
  fail "a quick click on QUIT did not end the game"
  kill "$pid"
fi

# An interrupt or a termination ends the program by its signal: status 128 + its number.
for signal in INT TERM; do
  : >"$out"
  seen=0
  # With job control the probe takes the interrupt, which a background job would ignore.
  set -m
  "$probe" 60 >"$out" 2>"$work/err" &
  pid=$!
  set +m
  expect_line "ready"
  timeout 10 xdotool search --sync --name '^Cardomat CGA$' >/dev/null
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  pid=
  want=$((128 + $(kill -l "$signal")))
  [ $status -eq $want ] || fail "SIG$signal ended the probe with status $status, not $want"
done

if [ $failures -ne 0 ]; then
  echo "--- probe output:" >&2
  cat "$out" "$work/err" >&2
  echo "window test: $failures failures" >&2
  exit 1
fi
echo "window test: all checks passed"
