# The frame every window script shares, sourced at its top: outside Xvfb the script
# runs itself once per build directory under a server of its own; inside, its checks
# run with a scratch directory in $work and the program started in $pid ended on exit.

# Outside Xvfb: checks the tools and runs the script under a server of its own for
# each build directory, at most SECONDS each, then exits 0 when every run passed.
# Inside: returns. XVFB_SERVER_ARGS adds options of the server.
#   run_in_xvfb NAME SECONDS "$0" "$@"
run_in_xvfb() {
  local name=$1 seconds=$2 script=$3 tool build status=0
  shift 3
  [ -n "${WINDOW_TEST_INNER:-}" ] && return 0
  if [ $# -eq 0 ]; then
    echo "usage: $(basename "$script") BUILD_DIR..." >&2
    exit 2
  fi
  for tool in Xvfb xauth xdotool timeout; do
    if ! command -v "$tool" >/dev/null; then
      echo "$name: $tool is missing (packages xvfb, xauth, xdotool)" >&2
      exit 1
    fi
  done
  for build in "$@"; do
    echo "$name with $build"
    with_xvfb "$name" env WINDOW_TEST_INNER=1 timeout -k 5 "$seconds" "$script" "$build" ||
      status=1
  done
  exit $status
}

# Runs COMMAND with DISPLAY and XAUTHORITY naming a server of its own, and gives its
# status. The server picks a free display itself (-displayfd), so servers that start
# at once never take the same one; only a server that fails to start is tried again.
#   with_xvfb NAME COMMAND...
with_xvfb() {
  local name=$1 dir attempt server display status
  shift
  dir=$(mktemp -d)
  for attempt in 1 2 3; do
    if start_xvfb "$dir"; then
      DISPLAY=:$display XAUTHORITY=$dir/auth "$@"
      status=$?
      kill "$server" 2>/dev/null
      wait "$server" 2>/dev/null
      rm -rf "$dir"
      return $status
    fi
    echo "$name: Xvfb did not start (attempt $attempt):" >&2
    cat "$dir/server.log" >&2
  done
  rm -rf "$dir"
  return 1
}

# Starts Xvfb with a fresh cookie in DIR/auth; sets $server and $display. False when
# the server ended or named no display within ten seconds.
start_xvfb() {
  local dir=$1 cookie _
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  rm -f "$dir/auth" "$dir/display"
  # The server takes every cookie of its file; the display's own entry is for clients.
  xauth -q -f "$dir/auth" add :0 . "$cookie" 2>/dev/null
  # shellcheck disable=SC2086 # the extra options are words
  Xvfb -displayfd 3 -auth "$dir/auth" -screen 0 1280x1024x24 -nolisten tcp \
    ${XVFB_SERVER_ARGS:-} 3>"$dir/display" >"$dir/server.log" 2>&1 &
  server=$!
  for _ in $(seq 100); do
    display=$(head -n 1 "$dir/display" 2>/dev/null)
    if [ -n "$display" ]; then
      xauth -q -f "$dir/auth" add ":$display" . "$cookie" && return 0
      break
    fi
    kill -0 "$server" 2>/dev/null || return 1
    sleep 0.1
  done
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  return 1
}

# Inside: every program must be there; then the environment of a windowed run.
#   prepare_window_run NAME PROGRAM...
prepare_window_run() {
  local name=$1 program
  shift
  for program in "$@"; do
    if [ ! -x "$program" ]; then
      echo "$name: $program is missing" >&2
      exit 1
    fi
  done
  unset CARDOMAT_VIDEO CARDOMAT_INPUT CARDOMAT_MOUSE SDL_VIDEODRIVER
  use_leak_suppressions
  work=$(mktemp -d)
  failures=0
  pid=
  helpers=  # other processes a script starts (a window manager, a server): ended at exit
  trap end_window_run EXIT
}

# In a sanitizer build the leak checker skips only the leaks of the system libraries
# that tests/lsan.supp names; every leak of the program's own code still fails its run.
use_leak_suppressions() {
  local supp
  supp=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan.supp
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$supp:print_suppressions=0"
}

end_window_run() {
  local helper
  for helper in $pid $helpers; do
    kill -0 "$helper" 2>/dev/null && kill "$helper"
  done
  rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Ends the script at a failure it cannot go on from, with what the game wrote to $work/out.
give_up() {
  fail "$*"
  echo "--- game output:" >&2
  cat "$work/out" >&2
  exit 1
}

# Waits up to $1 seconds (five unless given) for the program in $pid to end, then sets
# $status to its exit status and clears $pid. Fails while it still runs.
await_end() {
  local _
  for _ in $(seq $((${1:-5} * 10))); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && return 1
  wait "$pid"
  status=$?
  pid=
}

# Waits until COMMAND prints WANT (a trailing line end aside), for three seconds.
#   expect_output WANT WHAT COMMAND...
expect_output() {
  local want=$1 what=$2 tries=0 got
  shift 2
  while [ $tries -lt 30 ]; do
    got=$("$@")
    [ "$got" = "$want" ] && return 0
    sleep 0.1
    tries=$((tries + 1))
  done
  fail "$what: '$got', expected '$want'"
}

# The palette C1 as the window shows it.
black='#000000'
cyan='#55FFFF'    # index 1
magenta='#FF55FF' # index 2, the frames
white='#FFFFFF'   # index 3, the bars

# The colour of the window $wid at X Y (needs $xwindow).
colour_at() {
  "$xwindow" pixel "$wid" "$1" "$2"
}

# Waits until the window shows COLOUR at X Y (the picture is presented shortly after a change).
#   expect_colour X Y COLOUR WHAT
expect_colour() {
  local x=$1 y=$2 want=$3 what=$4 tries=0 got
  while [ $tries -lt 30 ]; do
    got=$(colour_at "$x" "$y")
    [ "$got" = "$want" ] && return 0
    sleep 0.1
    tries=$((tries + 1))
  done
  fail "$what: colour at $x,$y is $got, expected $want"
}

# Starts openbox as a helper of the run and waits until it looks after windows (needs
# $xwindow); its output goes to $work/wm.
# Ends the script with 1 and a line saying so when openbox is not installed: need_openbox NAME
need_openbox() {
  command -v openbox >/dev/null && return 0
  echo "$1: openbox is missing (package openbox)" >&2
  exit 1
}

start_openbox() {
  local _
  openbox >"$work/wm" 2>&1 &
  helpers="$helpers $!"
  for _ in $(seq 50); do
    "$xwindow" wm && return 0
    sleep 0.1
  done
}

# Where the mouse lies on the screen, "X Y".
mouse_at() { xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p'; }

# Waits until the mouse lies in the box X1 Y1 X2 Y2 of the window $wid (needs $xwindow).
#   expect_mouse_in X1 Y1 X2 Y2 WHAT
expect_mouse_in() {
  local tries=0 x y wx wy
  read -r wx wy <<<"$("$xwindow" origin "$wid")"
  while [ $tries -lt 30 ]; do
    read -r x y <<<"$(mouse_at)"
    x=$((x - wx))
    y=$((y - wy))
    [ $x -ge "$1" ] && [ $x -le "$3" ] && [ $y -ge "$2" ] && [ $y -le "$4" ] && return 0
    sleep 0.1
    tries=$((tries + 1))
  done
  fail "$5: the mouse is at $x,$y in the window"
}
