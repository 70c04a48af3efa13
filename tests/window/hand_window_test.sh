#!/bin/bash
# One hand of the real game in its window under Xvfb, played with real clicks and
# keys: the key D draws, a click on the drawn card throws it away, a click on PLAY TO
# GIN answers the knock offer, until the computer's cards turn face up at the end of
# the hand; a click goes on, the match is quit, PLAY AGAIN is answered NO and the
# title's QUIT ends the program with status 0 and the statistics written.
#
#   hand_window_test.sh BUILD_DIR...
set -u

. "$(dirname "$0")/xvfb_run.bash"
run_in_xvfb "hand window test" 150 "$0" "$@"

game=$1/crdmtcga
xwindow=$1/xwindow
prepare_window_run "hand window test" "$game" "$xwindow"

(cd "$work" && exec "$game" GO "$work/") >"$work/out" 2>&1 &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
[ -n "$wid" ] || give_up "no window named 'Cardomat CGA'"
timeout 5 xdotool windowfocus --sync "$wid" || give_up "the window takes no focus"

# The 960x720 window shows a screen pixel as 3 x 3.6 window pixels; the pointer's
# units are half screen pixels across and screen rows down. A click holds the button
# for a tenth of a second, as a hand does: the game reads the button's state.
click_unit() {
  xdotool mousemove --window "$wid" $(($1 * 3 / 2)) $((($2 * 36 + 18) / 10)) mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.15
}
press_key() {
  xdotool type "$1"
  sleep 0.15
}
# A face-up card shows white at the foot of its left edge (screen 4..6, 45 of each
# slot); a card back is cyan and black there.
computer_cards_face_up() {
  local k
  for k in 0 1 2 3 4 5 6 7 8 9; do
    [ "$("$xwindow" pixel "$wid" $(((32 * k + 5) * 3 + 1)) 163)" = "#FFFFFF" ] || return 1
  done
}

sleep 0.5
computer_cards_face_up && give_up "the computer's cards are face up at the deal"
# One action at a time, each after a look at the computer's cards: any click or key
# goes on from the end of the hand.
turns=0
while true; do
  turns=$((turns + 1))
  [ $turns -le 80 ] || give_up "the hand did not end in 80 turns"
  kill -0 "$pid" 2>/dev/null || give_up "the game ended during the hand"
  computer_cards_face_up && break
  press_key d # draws, or ends the computer's take message
  computer_cards_face_up && break
  click_unit 287 85 # the drawn card
  computer_cards_face_up && break
  # PLAY TO GIN when the knock is offered. Both clicks lie inside the drawn card's
  # HitBox: a click that ends a take message outside the HitBox of the last choice
  # leaves the button held, and the end of the hand would take that as its click.
  click_unit 290 104
done
echo "the hand ended after $turns turns"

click_unit 320 100 # goes on from the end of the hand
# The next hand: quit it, see the end of the match, answer NO; at the title, QUIT. (If
# the hand ended the match, q answers NO at once and y and n do nothing at the title.)
sleep 0.3
computer_cards_face_up && give_up "the computer's cards are still face up after the click"
for key in q y n q; do press_key "$key"; done
# The support notice on the console ends after 5 seconds.
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && give_up "the game still runs after QUIT"
wait "$pid"
status=$?
pid=
[ $status -eq 0 ] || give_up "the game ended with status $status"
[ "$(stat -c %s "$work/CARDOMAT.STA" 2>/dev/null)" = 29 ] ||
  give_up "CARDOMAT.STA does not hold the one record"
echo "hand window test: all checks passed"
