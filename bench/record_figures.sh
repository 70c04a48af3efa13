#!/bin/bash
# Reports what recording costs and what a log weighs, under Xvfb:
# - the CPU share and the wake-ups of the idle title screen over 10 seconds, without and with
#   CARDOMAT_RECORD (they should be the same), and the bytes the idle minute adds to the log;
# - the log's size per minute of play and per hand, from a session in the window played by the
#   hint player of the window scripts, with the mouse moving between its moves as a hand's does;
# - the size of a whole match's log (headless, a player that never keeps a card, to the limit
#   of 999) and the time the match takes to resume from its log, against a start without one.
#
#   record_figures.sh BUILD_DIR   (RECORD_PLAY_SECONDS sets the 60 seconds of play)
# Reports only; exits non-zero when a figure could not be measured.
set -u

seconds=${WINDOW_IDLE_SECONDS:-10}
play_seconds=${RECORD_PLAY_SECONDS:-60}

XVFB_SERVER_ARGS=-noreset
. "$(dirname "$0")/../tests/window/xvfb_run.bash"
run_in_xvfb "record figures" 600 "$0" "$@"

build=$1
game=$build/crdmtcga
xwindow=$build/xwindow
unset CARDOMAT_VIDEO CARDOMAT_INPUT CARDOMAT_MOUSE SDL_VIDEODRIVER
status=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

. "$(dirname "$0")/process_figures.bash"
. "$(dirname "$0")/../tests/window/game_player.bash"
magenta='#FF55FF'
cyan='#55FFFF'

echo "== the idle title screen, Xvfb 1280x1024, window 960x720, $seconds s"
measure_idle "not recorded" "$game" NODISK
measure_idle "recorded" env CARDOMAT_RECORD="$work/idle.log" "$game" NODISK
# A minute idle, then a key that ends the idle run and writes it.
(cd "$work" && CARDOMAT_RECORD="$work/minute.log" exec "$game" NODISK) >/dev/null 2>&1 &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | tail -n 1)
timeout 5 xdotool windowfocus --sync "$wid"
sleep 2
start_size=$(stat -c %s "$work/minute.log")
sleep 60
xdotool key z
sleep 1
echo "an idle minute and the key that ends it add $(($(stat -c %s "$work/minute.log") - start_size))" \
  "bytes to the log, a chunk's length and CRC included (the start: $start_size bytes)"
kill "$pid" 2>/dev/null
wait 2>/dev/null

echo "== $play_seconds s of play in the window: the hint player, the mouse moving between moves"
mkdir -p "$work/play"
(cd "$work/play" && CARDOMAT_RECORD="$work/play.log" exec "$game" GO) >/dev/null 2>&1 &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
timeout 5 xdotool windowfocus --sync "$wid"
end=$(($(date +%s) + play_seconds))
hands=0
while [ "$(date +%s)" -lt $end ]; do
  # The mouse's path between two moves, over the table.
  for step in $(seq 0 20 300); do xdotool mousemove --window "$wid" $((200 + step)) $((300 + step / 2)); done
  settle
  state=$(table_state)
  [ "$state" = handover ] && hands=$((hands + 1))
  act "$state"
done
sleep 0.5
size=$(stat -c %s "$work/play.log")
echo "the log: $size bytes for $play_seconds s of play and $hands hands:" \
  "$((size * 60 / play_seconds)) bytes a minute, $((size / (hands > 0 ? hands : 1))) bytes a hand"
echo "the match's log kept meanwhile (no pace): $(stat -c %s "$work/play/CARDOMAT.LOG") bytes"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

echo "== a long match headless, to a limit of 999, and its resume"
# A player who never keeps a card, CYCLES draws and passes; the match of seed 5 ends on the way.
match_run() {
  local cycles=$1 i script=""
  shift
  for i in $(seq "$cycles"); do script+=$'key D\nmove 10 10\nkey P\nmove 10 10\n'; done
  printf '%s' "$script" >"$work/match.txt"
  rm -rf "$work/match" && mkdir -p "$work/match"
  printf 'PLAYER  999TFFFT155\r\n' >"$work/match/CARDOMAT.CFG"
  (cd "$work/match" && CARDOMAT_VIDEO=headless CARDOMAT_INPUT="$work/match.txt" CARDOMAT_SEED=5 \
    "$@" "$game" GO) >/dev/null 2>&1
}
# The most cycles after which the match is still under way: its longest log.
low=1 high=4000
while [ $((high - low)) -gt 1 ]; do
  mid=$(((low + high) / 2))
  match_run $mid env
  if [ -e "$work/match/CARDOMAT.LOG" ]; then low=$mid; else high=$mid; fi
done
match_run $high env CARDOMAT_RECORD="$work/match.log"
hands=$(cd "$work/match" && CARDOMAT_VIDEO=headless "$game" LIST | awk 'NF == 6 { print $6 }')
echo "a match of $hands hands ($high draws of the player's): its session log" \
  "$(stat -c %s "$work/match.log") bytes"
match_run $low env
if [ -s "$work/match/CARDOMAT.LOG" ]; then
  printf 'snapshot %s\n' "$work/resumed.png" >"$work/again.txt"
  rm -rf "$work/fresh" && cp -r "$work/match" "$work/fresh" && rm "$work/fresh/CARDOMAT.LOG"
  # The best of five starts from a copy of the directory, in microseconds.
  time_run() {
    local t0 t1 best=999999999 i
    for i in 1 2 3 4 5; do
      rm -rf "$work/run" && cp -r "$work/$1" "$work/run"
      t0=$(date +%s%N)
      (cd "$work/run" && CARDOMAT_VIDEO=headless CARDOMAT_INPUT="$work/again.txt" "$game" GO) \
        >/dev/null 2>&1
      t1=$(date +%s%N)
      [ $((t1 - t0)) -lt $best ] && best=$((t1 - t0))
    done
    echo $((best / 1000))
  }
  resumed=$(time_run match)
  fresh=$(time_run fresh)
  echo "the match cut off after $low of its draws: a match log of" \
    "$(stat -c %s "$work/match/CARDOMAT.LOG") bytes; a start that resumes it takes $resumed us," \
    "one that deals a new match $fresh us (best of 5): the resume costs $((resumed - fresh)) us"
else
  echo "no match log to resume" >&2
  status=1
fi
exit $status
