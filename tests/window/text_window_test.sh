#!/bin/bash
# The text screen in the game's window under Xvfb, where standard output is no terminal
# (a file here, as when the game is started from the desktop's menu): the support notice
# after QUIT, VIEW, LIST and the usage text are drawn in the window and read back from it
# with the game's own glyphs. With standard output on a terminal the notice goes there.
#
#   text_window_test.sh BUILD_DIR...
# Exits 0 when every check passes, 1 otherwise; never waits long for anything.
set -u

. "$(dirname "$0")/xvfb_run.bash"
run_in_xvfb "text window test" 150 "$0" "$@"

game=$1/crdmtcga
xwindow=$1/xwindow
prepare_window_run "text window test" "$game" "$xwindow"

give_up() {
  fail "$*"
  echo "--- the window's text:" >&2
  [ -n "${wid:-}" ] && "$xwindow" text "$wid" >&2
  exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to three seconds until row ROW of the text screen reads TEXT exactly.
#   expect_row ROW TEXT WHAT
expect_row() {
  local row=$1 want=$2 what=$3 tries=0 got
  while [ $tries -lt 30 ]; do
    got=$("$xwindow" text "$wid" | sed -n "${row}p")
    [ "$got" = "$want" ] && return 0
    sleep 0.1
    tries=$((tries + 1))
  done
  fail "$what: row $row reads '$got', not '$want'"
}

expect_cursor() {
  local got
  got=$("$xwindow" text "$wid" | tail -n 1)
  [ "$got" = "cursor $1 $2" ] || fail "$3: $got, not at column $1, row $2"
}

# Starts the game with standard output into $work/out and waits for its window.
#   start_game WORDS...
start_game() {
  (cd "$work" && exec "$game" "$@" </dev/null >"$work/out" 2>&1) &
  pid=$!
  wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
  [ -n "$wid" ] || give_up "no window for $*"
  timeout 5 xdotool windowfocus --sync "$wid" || fail "the window takes no focus ($*)"
}

# QUIT on the title: window (480, 677) is pointer (320, 188), inside its box. The labels
# follow the frames, then the pointer is set inside BEGIN GAME: the click comes after that.
quit_from_title() {
  (cd "$work" && exec "$game" NODISK </dev/null >"$work/out" 2>&1) &
  pid=$!
  wid=$("$xwindow" await 'Cardomat CGA' 397 680 "$magenta" 10000) || give_up "no title"
  timeout 5 xdotool windowfocus --sync "$wid" || fail "the title's window takes no focus"
  sleep 0.5
  xdotool mousemove --window "$wid" 480 677 click --delay 0 1
}

expect_notice() {
  expect_row 1 "" "the notice's first row"
  expect_row 2 " Cardomat CGA, by its developers.                     Version: 1.2" \
    "the notice's title"
  expect_row 8 "              The Cardomat CGA developers" "the notice's address"
  expect_row 11 "              reports to wherever you got your copy." "the address's last line"
  expect_row 13 "PRESS ANY MOUSE BUTTON TO QUIT, OR WAIT 5 SECONDS." "the notice's prompt"
  expect_cursor 51 13 "the cursor after the prompt"
}

expect_nothing_written() {
  [ -s "$work/out" ] && fail "$1 wrote to standard output: $(head -c 200 "$work/out")"
}

# --- The support notice -------------------------------------------------------------

# After QUIT the window stays with the notice; a click ends the program at once.
quit_from_title
expect_notice
kill -0 "$pid" 2>/dev/null || give_up "the game ended with the notice"
start=$(now_ms)
xdotool click --window "$wid" 1
await_end 3 || give_up "a click did not end the notice"
elapsed=$(($(now_ms) - start))
echo "the notice ended ${elapsed} ms after the click"
[ $status -eq 0 ] || fail "the notice ended with status $status after a click"
[ $elapsed -le 1000 ] || fail "the notice ended ${elapsed} ms after the click, not within a second"
expect_nothing_written "the notice in the window"

# Without a click it ends by itself after five to six seconds.
quit_from_title
expect_row 13 "PRESS ANY MOUSE BUTTON TO QUIT, OR WAIT 5 SECONDS." "the notice's prompt"
start=$(now_ms)
await_end 9 || give_up "the notice did not end by itself"
elapsed=$(($(now_ms) - start))
echo "the notice ended by itself ${elapsed} ms after it was seen"
[ $status -eq 0 ] || fail "the notice ended with status $status by itself"
# Seen a little after it began: five to six seconds, less what the looking took, and the
# program's end (slow in a sanitizer build on a loaded machine).
[ $elapsed -ge 4000 ] && [ $elapsed -le 7000 ] ||
  fail "the notice ended by itself after ${elapsed} ms, not after 5 to 6 s"

# With standard output on a terminal, the window closes and the terminal gets the notice.
(cd "$work" && exec script -qefc "$game NODISK" "$work/typescript" </dev/null >/dev/null 2>&1) &
pid=$!
wid=$("$xwindow" await 'Cardomat CGA' 397 680 "$magenta" 10000) || give_up "no title on a terminal"
timeout 5 xdotool windowfocus --sync "$wid" || fail "the window takes no focus on a terminal"
sleep 0.5
xdotool mousemove --window "$wid" 480 677 click --delay 0 1
sleep 1
xdotool search --name '^Cardomat CGA$' >/dev/null && fail "the window stays with a terminal"
await_end 9 || give_up "the notice on the terminal did not end"
[ $status -eq 0 ] || fail "the notice on the terminal ended with status $status"
grep -q "Cardomat CGA, by its developers." "$work/typescript" || fail "no notice on the terminal"
grep -q $'PRESS ANY MOUSE BUTTON TO QUIT, OR WAIT 5 SECONDS.\e\[13;1H\e\[K\e\[12;1H' \
  "$work/typescript" || fail "no prompt erased on the terminal"

# --- VIEW -----------------------------------------------------------------------------

# Thirty lines: a page of 23, then one of 23 again and 24 to 30. A key turns the page,
# Escape ends. Bytes of any value show as their glyphs; none acts on anything.
for i in $(seq 30); do printf 'line %d\r\n' "$i"; done >"$work/CRDMTCGA.DOC"
printf 'RESET \033c BELL \007 A \216 END\r\n' >>"$work/CRDMTCGA.DOC"
start_game VIEW
expect_row 1 "line 1" "VIEW's first line"
expect_row 23 "line 23" "the first page's last line"
expect_row 25 "HIT ANY KEY TO CONTINUE VIEWING CRDMTCGA.DOC, OR HIT ESCAPE TO EXIT." "VIEW's prompt"
xdotool key --window "$wid" space
expect_row 1 "line 23" "the second page's first line, the last of the first"
expect_row 9 'RESET \x1Bc BELL \x07 A \x8E END' "the glyphs of a line's bytes"
expect_row 11 "HIT ANY KEY TO CONTINUE VIEWING CRDMTCGA.DOC, OR HIT ESCAPE TO EXIT." \
  "the second page's prompt"
kill -0 "$pid" 2>/dev/null || give_up "VIEW ended at the end of the file before a key"
xdotool key --window "$wid" Escape
await_end 3 || give_up "Escape did not end VIEW"
[ $status -eq 0 ] || fail "VIEW ended with status $status"
expect_nothing_written "VIEW in the window"
rm "$work/CRDMTCGA.DOC"

# A manual of 1 GiB without a line end (a sparse file) is read no further than its first
# MiB: the window's close, as soon as the window is there, ends VIEW at once.
truncate -s 1G "$work/CRDMTCGA.DOC"
start_game VIEW
start=$(now_ms)
"$xwindow" close "$wid" || fail "could not ask VIEW's window to close"
await_end 3 || give_up "closing the window did not end VIEW of a huge manual"
echo "VIEW of a 1 GiB manual ended $(($(now_ms) - start)) ms after the window's close"
[ $status -eq 0 ] || fail "closing the window ended VIEW with status $status"
rm "$work/CRDMTCGA.DOC"

# --- The usage text and LIST stay until a key, a click or the window's close ----------

start_game HELP
expect_row 1 "Cardomat CGA, by its developers.   Version: 1.2   (C) 2026" "the usage text"
expect_row 22 "These non-game options must be the first parameter given." "the usage's last line"
expect_cursor 1 23 "the cursor below the usage text"
sleep 1
kill -0 "$pid" 2>/dev/null || give_up "the usage text did not stay"
# The window keeps its 4:3 picture at any size, and in fullscreen.
xdotool windowmove "$wid" 0 0 windowsize "$wid" 1200 500
expect_row 3 "Up to Six command line parameters can be used." "the usage text in a wide window"
xdotool windowsize "$wid" 980 1000
expect_row 3 "Up to Six command line parameters can be used." "the usage text in a tall window"
xdotool key --window "$wid" F11
expect_row 3 "Up to Six command line parameters can be used." "the usage text in fullscreen"
xdotool key --window "$wid" x
await_end 3 || give_up "a key did not end the usage text"
[ $status -eq 0 ] || fail "the usage text ended with status $status"
expect_nothing_written "the usage text in the window"

# A statistics file with one record, made by a headless run of the game (the options file
# keeps the command line's name).
printf 'key q\nwait 7\n' >"$work/quit.script"
printf 'ANNA    250TFTFT155\r\n' >"$work/CARDOMAT.CFG"
(cd "$work" && CARDOMAT_VIDEO=headless CARDOMAT_INPUT="$work/quit.script" "$game" ANNA \
  </dev/null >/dev/null 2>&1) || fail "the headless run for the statistics file failed"
start_game LIST
expect_row 2 "ANNA       0.0     0     0     0      0" "LIST's record"
sleep 1
kill -0 "$pid" 2>/dev/null || give_up "LIST did not stay"
xdotool mousemove --window "$wid" 100 100 click 1
await_end 3 || give_up "a click did not end LIST"
[ $status -eq 0 ] || fail "LIST ended with status $status"
expect_nothing_written "LIST in the window"

start_game help
expect_row 3 "Up to Six command line parameters can be used." "the usage text again"
start=$(now_ms)
"$xwindow" close "$wid" || fail "could not ask the window to close"
await_end 3 || give_up "closing the window did not end the usage text"
echo "the usage text ended $(($(now_ms) - start)) ms after the window's close"
[ $status -eq 0 ] || fail "closing the window ended the usage text with status $status"

if [ $failures -ne 0 ]; then
  echo "text window test: $failures failures" >&2
  exit 1
fi
echo "text window test: all checks passed"
