#!/bin/bash
# A whole match against the PRO computer in the real window, to a limit of 25: the player
# follows the hints (PRO's choices) and knocks when offered, hand after hand, until the
# match ends; the result screen asks PLAY AGAIN ?, NO goes to the title and QUIT ends the
# game. The statistics count the match; the options file keeps PRO as it was.
#
#   pro_match_window_test.sh BUILD_DIR...
set -u

. "$(dirname "$0")/xvfb_run.bash"
run_in_xvfb "PRO match window test" 600 "$0" "$@"

game=$1/crdmtcga
xwindow=$1/xwindow
prepare_window_run "PRO match window test" "$game" "$xwindow"
. "$(dirname "$0")/game_player.bash"

options="QUIX    025TFFPT155"
mkdir "$work/save"
printf '%s\r\n' "$options" >"$work/save/CARDOMAT.CFG"
(cd "$work/save" && exec "$game" GO) >"$work/out" 2>&1 &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
[ -n "$wid" ] || give_up "no window named 'Cardomat CGA'"
timeout 5 xdotool windowfocus --sync "$wid" || give_up "the window takes no focus"
xdotool mousemove --window "$wid" 480 400

# The match's log goes when the match ends, before its result is shown.
hands=0
while [ $hands -eq 0 ] || [ -e "$work/save/CARDOMAT.LOG" ]; do
  [ $hands -lt 30 ] || give_up "no end of the match in 30 hands"
  play_hand 120 || give_up "hand $((hands + 1)) did not end in 120 moves; $(last_moves)"
  hands=$((hands + 1))
  press_and_see " " || give_up "the end of hand $hands takes no key"
  settle
done
"$xwindow" shot "$wid" "$work/result.ppm" || give_up "no picture of the result screen"
[ -n "${CARDOMAT_SHOTS:-}" ] && cp "$work/result.ppm" "$CARDOMAT_SHOTS/pro_result.ppm"
echo "PRO match window test: the match ended after $hands hands"

press_and_see n || give_up "PLAY AGAIN ? takes no N"
settle
press_and_see q || give_up "the title takes no Q"
settle
press_key " "
await_end 10 || give_up "the game still runs after QUIT"
[ "$status" -eq 0 ] || fail "the game ended with status $status"
[ "$(tr -d '\r\n' <"$work/save/CARDOMAT.CFG")" = "$options" ] ||
  fail "the options file changed: $(cat "$work/save/CARDOMAT.CFG")"
record=$(cd "$work/save" && CARDOMAT_VIDEO=headless "$game" LIST | awk 'NF == 6 { print $3, $6 }')
[ "$record" = "1 $hands" ] || fail "the statistics hold games and hands '$record', not 1 $hands"

[ $failures -eq 0 ] || exit 1
echo "PRO match window test: all checks passed"
