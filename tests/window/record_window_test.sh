#!/bin/bash
# A session in the real window recorded with CARDOMAT_RECORD, played as a player would
# with xdotool: a pile take undone, hints followed at every pick and discard, the knock
# taken when it is offered, a whole match (a limit of 0: one hand), PLAY AGAIN answered
# NO and QUIT. Then the log replayed headless, as fast as it goes, and in the window, at
# the pace it was recorded: the last picture and every file as the live session left
# them, and its exit status.
#
#   record_window_test.sh BUILD_DIR...
set -u

. "$(dirname "$0")/xvfb_run.bash"
run_in_xvfb "record window test" 240 "$0" "$@"

game=$1/crdmtcga
xwindow=$1/xwindow
prepare_window_run "record window test" "$game" "$xwindow"
. "$(dirname "$0")/game_player.bash"

# The save directories, each as the live session found its own.
for folder in live headless window; do
  mkdir "$work/$folder"
  printf 'PLAYER  000TFFFT155\r\n' >"$work/$folder/CARDOMAT.CFG"
done

started=$(date +%s%N)
(cd "$work/live" && CARDOMAT_RECORD="$work/session.log" CARDOMAT_SNAPSHOT="$work/live.png" \
  exec "$game" GO) >"$work/out" 2>&1 &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
[ -n "$wid" ] || give_up "no window named 'Cardomat CGA'"
timeout 5 xdotool windowfocus --sync "$wid" || give_up "the window takes no focus"
xdotool mousemove --window "$wid" 480 400

settle || give_up "the deal does not settle"
[ "$(table_state)" = pick ] || give_up "no pick after the deal"
press_and_see p # the pile taken, and given back
settle
[ "$(table_state)" = discard ] || give_up "no discard after the pile was taken"
press_and_see u
play_hand 80 || give_up "the hand did not end in 80 moves; $(last_moves)"
echo "the player's moves: $(sort "$work/moves" | uniq -c | tr -s ' \n' ' ')"
press_and_see " " # the end of the hand goes on to the end of the match
settle
press_and_see n # PLAY AGAIN? NO
settle
press_and_see q # QUIT: the notice waits five seconds, or a key
settle
press_key " "
await_end 10 || give_up "the game still runs after QUIT"
[ "$status" -eq 0 ] || give_up "the live session ended with status $status"
live_ms=$((($(date +%s%N) - started) / 1000000))
[ -s "$work/live/CARDOMAT.STA" ] || fail "the live session wrote no statistics"
echo "the live session took $live_ms ms; its log has $(stat -c %s "$work/session.log") bytes"

# Every file of the live session's folder is in the replay's, byte for byte, and no other.
same_files() {
  local name
  for name in $(ls "$work/live") $(ls "$work/$1"); do
    cmp -s "$work/live/$name" "$work/$1/$name" || fail "$1 replay: $name differs from the live session's"
  done
  cmp -s "$work/live.png" "$work/$1.png" || fail "$1 replay: the last picture differs"
}

(cd "$work/headless" && CARDOMAT_VIDEO=headless CARDOMAT_REPLAY="$work/session.log" \
  CARDOMAT_SNAPSHOT="$work/headless.png" exec "$game") >"$work/out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the headless replay ended with status $status: $(cat "$work/out")"
same_files headless

started=$(date +%s%N)
(cd "$work/window" && CARDOMAT_REPLAY="$work/session.log" CARDOMAT_SNAPSHOT="$work/window.png" \
  exec "$game") >"$work/out" 2>&1 &
pid=$!
timeout 10 xdotool search --sync --name '^Cardomat CGA$' >/dev/null || give_up "no window for the replay"
await_end $((live_ms / 1000 + 30)) || give_up "the replay in the window did not end"
replay_ms=$((($(date +%s%N) - started) / 1000000))
[ "$status" -eq 0 ] || fail "the replay in the window ended with status $status: $(cat "$work/out")"
same_files window
echo "the replay in the window took $replay_ms ms"
[ $((replay_ms * 10)) -ge $((live_ms * 8)) ] ||
  fail "the replay in the window took $replay_ms ms, not the recorded pace of about $live_ms ms"

[ $failures -eq 0 ] || exit 1
echo "record window test: all checks passed"
