# A player of the real game in its 960x720 window, for the window scripts: it looks at
# the window's pixels, asks for the computer's hint at every pick and discard and
# follows it, and knocks when the knock is offered. Sourced after xvfb_run.bash; needs
# $wid (the game's window), $xwindow and $work.

# The window pixel at the middle of screen pixel X Y: a screen pixel is 3 x 3.6 window pixels.
screen_colour() {
  "$xwindow" pixel "$wid" $(($1 * 3 + 1)) $((($2 * 36 + 18) / 10))
}

# A pixel of the screen is white (or nearly: the picture is smoothed).
screen_white() {
  local colour
  colour=$(screen_colour "$1" "$2")
  [[ $colour =~ ^#[EF].[EF].[EF].$ ]]
}

# A key, as typed; the game reads it at its next poll.
press_key() {
  xdotool type "$1"
}

# A key, and then a wait (at most five seconds) until the window's picture changes: the
# game has taken it. A picture that stays still a moment is no proof that the game waits
# (on a loaded machine it may still be thinking), and a key typed then would be taken by
# the wait that comes next.
press_and_see() {
  local before="$work/press.before" now="$work/press.now" i
  "$xwindow" shot "$wid" "$before" || return 1
  press_key "$1"
  for i in $(seq 50); do
    sleep 0.1
    "$xwindow" shot "$wid" "$now" || return 1
    cmp -s "$before" "$now" || return 0
  done
  return 1
}

# Waits until the window's picture has stayed the same for a fifth of a second: the game
# waits for the player, or shows a timed message. At most ten seconds.
settle() {
  local last="$work/settle.last" next="$work/settle.next" i
  "$xwindow" shot "$wid" "$last" || return 1
  for i in $(seq 50); do
    sleep 0.2
    "$xwindow" shot "$wid" "$next" || return 1
    cmp -s "$last" "$next" && return 0
    mv "$next" "$last"
  done
  return 1
}

# What the table waits for: pick (the QUIT button), handover (the computer's ten cards
# face up), knock (WANT TO KNOCK?'s frame, which reaches row 115), discard (the DRAWN CARD
# box, the card from the stock or the pile), message (COMPUTER TAKES YOUR DISCARD !!!'s
# frame), or other (the game is busy).
table_state() {
  local k up=0
  if [ "$(screen_colour 275 181)" = "$magenta" ]; then echo pick; return; fi
  # Before the knock: an undercut's frame at the end of a hand reaches row 114 too.
  for k in 0 1 2 3 4 5 6 7 8 9; do screen_white $((32 * k + 5)) 45 && up=$((up + 1)); done
  if [ $up -eq 10 ]; then echo handover; return; fi
  if [ "$(screen_colour 95 110)" = "$cyan" ]; then echo knock; return; fi
  if [ "$(screen_colour 129 187)" = "$magenta" ] || [ "$(screen_colour 111 187)" = "$magenta" ]; then
    echo discard
    return
  fi
  if [ "$(screen_colour 95 67)" = "$magenta" ]; then echo message; return; fi
  echo other
}

# The hint of the pick: a white bar over the pile (p) or the stock (d).
follow_pick_hint() {
  press_and_see h
  settle
  if screen_white 254 59; then press_and_see p; else press_and_see d; fi
}

# The hint of the discard: a white bar over a card of the hand (its digit) or the drawn card.
follow_discard_hint() {
  local k
  press_and_see h
  settle
  for k in 1 2 3 4 5 6 7 8 9 10; do
    if screen_white $((32 * (k - 1) + 14)) 121; then
      press_and_see $((k % 10))
      return
    fi
  done
  press_and_see d
}

# Waits until the table is no longer in the state STATE (at most ten seconds): a dialog
# answered may change the picture before it goes.
#   leave_state STATE
leave_state() {
  local i
  for i in $(seq 100); do
    [ "$(table_state)" != "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# The player's move in a state of table_state: the hint followed, the knock taken, a
# message or the end of a hand ended with a key, and a busy game left to itself.
act() {
  echo "$1" >>"$work/moves"
  case $1 in
    pick) follow_pick_hint ;;
    discard) follow_discard_hint ;;
    knock)
      press_and_see y
      leave_state knock
      ;;
    handover | message)
      press_and_see " "
      leave_state "$1"
      ;;
    *) sleep 0.5 ;;
  esac
}

# The player's last moves, oldest first, for a message.
last_moves() {
  echo "the last moves: $(tail -n 16 "$work/moves" 2>/dev/null | tr '\n' ' ')"
}

# Plays until the hand is over and its end waits for a key; at most MOVES moves.
#   play_hand MOVES
play_hand() {
  local moves=0 state
  while [ $moves -lt "$1" ]; do
    settle
    state=$(table_state)
    [ "$state" = handover ] && return 0
    act "$state"
    moves=$((moves + 1))
  done
  return 1
}

# Plays TURNS picks of the player and stops at the next pick, which waits; the end of a
# hand on the way goes on to the next. At most 80 moves.
#   play_turns TURNS
play_turns() {
  local turns=0 moves=0 state
  while [ $moves -lt 80 ]; do
    settle
    state=$(table_state)
    if [ "$state" = pick ]; then
      [ $turns -ge "$1" ] && return 0
      turns=$((turns + 1))
    fi
    act "$state"
    moves=$((moves + 1))
  done
  return 1
}
