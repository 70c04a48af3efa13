#!/bin/bash
# A match in the real window cut off in its second hand, and brought back: killed with
# SIGKILL at a pick of the player's, started again, BEGIN GAME; the window shows the table
# as it was. A turn more, the window closed at the next pick, started again, BEGIN GAME:
# the table again as it was. The match then quit: the statistics hold one match, not two.
# Then a match played after an option changed without SAVE OPTIONS comes back with it, and
# a log that cannot come back is told of in a notice until a key.
#
#   resume_window_test.sh BUILD_DIR...
set -u

. "$(dirname "$0")/xvfb_run.bash"
run_in_xvfb "resume window test" 240 "$0" "$@"

game=$1/crdmtcga
xwindow=$1/xwindow
prepare_window_run "resume window test" "$game" "$xwindow"
. "$(dirname "$0")/game_player.bash"

# Starts the game in the save directory with the words given and waits for its window.
start_game() {
  (cd "$work/save" && exec "$game" "$@") >"$work/out" 2>&1 &
  pid=$!
  wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
  [ -n "$wid" ] || give_up "no window named 'Cardomat CGA'"
  timeout 5 xdotool windowfocus --sync "$wid" || give_up "the window takes no focus"
}

# The table as the window shows it, without the arrow: the pointer out of the window.
shoot() {
  xdotool mousemove 5 5
  settle || give_up "the table does not settle"
  "$xwindow" shot "$wid" "$work/$1.ppm" || give_up "no picture of the window"
}

# At the title: BEGIN GAME by its key, and the table it brings.
begin_game() {
  settle || give_up "the title does not settle"
  press_and_see b
  shoot "$1"
}

mkdir "$work/save"
start_game GO
xdotool mousemove --window "$wid" 480 400
play_hand 80 || give_up "the first hand did not end in 80 moves; $(last_moves)"
press_and_see " "
play_turns 1 || give_up "no second pick in the second hand; $(last_moves)"
shoot killed
[ -s "$work/save/CARDOMAT.LOG" ] || fail "no log of the match in the save directory"
kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=

start_game
begin_game back
cmp -s "$work/killed.ppm" "$work/back.ppm" || fail "after SIGKILL the table is not as it was"
xdotool mousemove --window "$wid" 480 400
play_turns 1 || give_up "no next pick after the match came back; $(last_moves)"
shoot closed
"$xwindow" close "$wid"
await_end 5 || give_up "the game still runs after its window was closed"
[ "$status" -eq 0 ] || fail "the closed window ended the game with status $status"

start_game
begin_game again
cmp -s "$work/closed.ppm" "$work/again.ppm" || fail "after the window's close the table is not as it was"
xdotool mousemove --window "$wid" 480 400
# QUIT, YES: the end of the match, whose first hand counts; NO, and QUIT at the title.
for key in q y; do
  press_and_see "$key"
  settle
done
press_and_see n
settle
press_and_see q
settle
press_key " "
await_end 10 || give_up "the game still runs after QUIT"
[ "$status" -eq 0 ] || fail "the game ended with status $status"
[ -e "$work/save/CARDOMAT.LOG" ] && fail "the match's log is still there after its end"
[ -e "$work/save/CARDOMAT.OLD" ] && fail "a log was set aside: $(cat "$work/out")"
# LIST shows the one record: one game played, of the hands before the one quit (one, or more
# when a hand ended on the way).
record=$(cd "$work/save" && CARDOMAT_VIDEO=headless "$game" LIST | awk 'NF == 6 { print $3, $6 }')
[[ $record =~ ^1\ [1-9][0-9]*$ ]] || fail "the statistics hold games and hands '$record', not one match"

# An option changed without SAVE OPTIONS: the score limit lowered to 50, BEGIN GAME, a turn,
# the window closed. Started again, BEGIN GAME: the table as it was, to 50, and the options
# file as it was.
close_game() {
  "$xwindow" close "$wid"
  await_end 5 || give_up "the game still runs after its window was closed"
  [ "$status" -eq 0 ] || fail "the closed window ended the game with status $status"
}

rm -f "$work"/save/*
printf 'PLAYER  100TFFFT155\r\n' >"$work/save/CARDOMAT.CFG"
cp "$work/save/CARDOMAT.CFG" "$work/options"
start_game
settle || give_up "the title does not settle"
for key in o - m; do
  press_and_see "$key" || give_up "the key $key did nothing"
  settle
done
press_and_see b || give_up "BEGIN GAME did nothing"
xdotool mousemove --window "$wid" 480 400
play_turns 1 || give_up "no second pick; $(last_moves)"
shoot unsaved
close_game
start_game
begin_game unsaved_back
cmp -s "$work/unsaved.ppm" "$work/unsaved_back.ppm" || fail "the match played to 50 did not come back as it was"
[ -e "$work/save/CARDOMAT.OLD" ] && fail "the match played to 50 was set aside: $(cat "$work/out")"
cmp -s "$work/options" "$work/save/CARDOMAT.CFG" || fail "the options file was written"
close_game

# A log that cannot be played back: BEGIN GAME shows the notice framed over the screen (its
# double frame at the middle row, black inside) until a key, and then a new match.
printf 'just some text\n' >"$work/save/CARDOMAT.LOG"
start_game
begin_game notice
[ "$(screen_colour 20 100)" = "$magenta" ] || fail "no notice's frame at 20,100"
[ "$(screen_colour 22 100)" = "$magenta" ] || fail "no notice's inner frame at 22,100"
[ "$(screen_colour 24 100)" = '#000000' ] || fail "the notice is not on black"
grep -q 'could not be resumed: it is no log of this game' "$work/out" ||
  fail "no line on standard error: $(cat "$work/out")"
press_and_see " " || give_up "the notice does not end with a key"
settle
[ "$(table_state)" = pick ] || fail "no new match after the notice"
[ -e "$work/save/CARDOMAT.OLD" ] || fail "the log was not set aside"
close_game

[ $failures -eq 0 ] || exit 1
echo "resume window test: all checks passed"
