#!/bin/bash
# A soak of the game's window under Xvfb: thousands of random keys, pointer
# moves, clicks, resizes down to one pixel and fullscreen switches, sent to the
# window probe (5000 by default). The program must live through all of it, still map the pointer
# afterwards, and end with status 0 when its window is closed.
#
#   window_soak.sh BUILD_DIR...    (SOAK_ACTIONS sets the number, SOAK_SEED the dice)
# Exits 0 when every build passes, 1 otherwise.
set -u

. "$(dirname "$0")/xvfb_run.bash"
run_in_xvfb "window soak" 200 "$0" "$@"

probe=$1/window_probe
xwindow=$1/xwindow
prepare_window_run "window soak" "$probe" "$xwindow"
actions=${SOAK_ACTIONS:-5000}
RANDOM=${SOAK_SEED:-9}

die() {
  echo "FAIL: $*" >&2
  tail -n 20 "$work/out" "$work/err" >&2
  exit 1
}

"$probe" 600 >"$work/out" 2>"$work/err" &
pid=$!
wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
[ -n "$wid" ] || die "no window named 'Cardomat CGA'"
timeout 5 xdotool windowfocus --sync "$wid" || die "the window takes no focus"

keys=(a Z 7 space Return Escape BackSpace Tab Up Down Left Right Home End Prior Next Insert
  Delete F1 F5 F10 F12 KP_Up KP_Enter shift+a ctrl+c F11 alt+Return)
sizes=("1 1" "1 700" "900 1" "2 2" "319 239" "320 240" "640 200" "1280 1024" "2000 1500")
fullscreen=0
sent=0
while [ $sent -lt "$actions" ]; do
  batch=()
  for _ in $(seq 40); do
    case $((RANDOM % 10)) in
      0 | 1 | 2)
        key=${keys[RANDOM % ${#keys[@]}]}
        case $key in F11 | alt+Return) fullscreen=$((1 - fullscreen)) ;; esac
        batch+=(key --delay 0 "$key")
        ;;
      3 | 4 | 5) batch+=(mousemove --window "$wid" $((RANDOM % 1400)) $((RANDOM % 1100))) ;;
      6 | 7) batch+=(click --delay 0 $((RANDOM % 3 + 1))) ;;
      8) batch+=(mousedown 1 mousemove_relative -- $((RANDOM % 41 - 20)) $((RANDOM % 41 - 20)) mouseup 1) ;;
      9)
        if ((RANDOM % 2)); then
          batch+=(windowsize "$wid" ${sizes[RANDOM % ${#sizes[@]}]})
        else
          batch+=(windowsize "$wid" $((RANDOM % 1300 + 1)) $((RANDOM % 1000 + 1)))
        fi
        ;;
    esac
    sent=$((sent + 1))
  done
  xdotool "${batch[@]}" 2>/dev/null
  # The next batch waits until the probe has been quiet for a moment, so that
  # it is never far behind.
  size=-1
  for _ in $(seq 500); do
    kill -0 "$pid" 2>/dev/null || die "the probe ended after $sent actions"
    now=$(stat -c %s "$work/out")
    [ "$now" -eq "$size" ] && break
    size=$now
    sleep 0.02
  done
done

# Windowed again at a known size, the pointer maps as before. A resize that crossed
# the program's own return to its minimum size can leave SDL a size behind the
# window until the next resize, so the size is given up to three times.
[ $fullscreen -eq 1 ] && xdotool key F11
sleep 0.3
last=
for _ in 1 2 3; do
  xdotool windowsize "$wid" 961 721
  sleep 0.2
  xdotool windowsize "$wid" 960 720
  sleep 0.3
  xdotool mousemove --window "$wid" 299 216 mousemove --window "$wid" 300 216
  for _ in $(seq 20); do
    last=$(grep '^pointer' "$work/out" | tail -n 1)
    [ "$last" = "pointer 200 60 0" ] && break 2
    sleep 0.1
  done
done
[ "$last" = "pointer 200 60 0" ] || die "the pointer no longer maps after the soak: $last (window $(xdotool getwindowgeometry "$wid" | tr -s " \n" " "))"

"$xwindow" close "$wid" || die "could not ask the window to close"
await_end || die "the probe still runs after its window was closed"
[ $status -eq 0 ] || die "the probe ended with status $status after its window was closed"
echo "window soak: $actions actions, all checks passed"
