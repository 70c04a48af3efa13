#!/bin/bash
# A match in the real window played after an option changed without SAVE OPTIONS: the score
# limit lowered to 50, BEGIN GAME, a turn, the window closed. Started again, BEGIN GAME: the
# table as it was, to 50, and the options file as it was. Then a log that cannot be played
# back: BEGIN GAME shows the notice framed over the screen until a key, and a new match.
#
#   resume_options_window_test.sh BUILD_DIR...
set -u

. "$(dirname "$0")/xvfb_run.bash"
run_in_xvfb "resume options window test" 240 "$0" "$@"

game=$1/crdmtcga
xwindow=$1/xwindow
prepare_window_run "resume options window test" "$game" "$xwindow"
. "$(dirname "$0")/game_player.bash"

start_game() {
  (cd "$work/save" && exec "$game" "$@") >"$work/out" 2>&1 &
  pid=$!
  wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
  [ -n "$wid" ] || give_up "no window named 'Cardomat CGA'"
  timeout 5 xdotool windowfocus --sync "$wid" || give_up "the window takes no focus"
}

# The window's picture without the arrow: the pointer out of the window.
shoot() {
  xdotool mousemove 5 5
  settle || give_up "the screen does not settle"
  "$xwindow" shot "$wid" "$work/$1.ppm" || give_up "no picture of the window"
}

close_game() {
  "$xwindow" close "$wid"
  await_end 5 || give_up "the game still runs after its window was closed"
  [ "$status" -eq 0 ] || fail "the closed window ended the game with status $status"
}

mkdir "$work/save"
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
shoot before
[ -s "$work/save/CARDOMAT.LOG" ] || fail "no log of the match in the save directory"
close_game

start_game
settle || give_up "the title does not settle"
press_and_see b || give_up "BEGIN GAME did nothing"
shoot back
cmp -s "$work/before.ppm" "$work/back.ppm" || fail "the match did not come back as it was"
[ -e "$work/save/CARDOMAT.OLD" ] && fail "the match was set aside: $(cat "$work/out")"
cmp -s "$work/options" "$work/save/CARDOMAT.CFG" || fail "the options file was written"
close_game

printf 'just some text\n' >"$work/save/CARDOMAT.LOG"
start_game
settle || give_up "the title does not settle"
press_and_see b || give_up "BEGIN GAME did nothing"
shoot notice
# The notice's double frame at the screen's middle row, black inside it.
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
echo "resume options window test: all checks passed"
