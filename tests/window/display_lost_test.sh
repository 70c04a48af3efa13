#!/bin/bash
# The game in a window of an X server that is killed under it: the run ends at once
# with status 69 and says so on standard error.
#
#   display_lost_test.sh BUILD_DIR...
# Exits 0 when every check passes, 1 otherwise; never waits long for anything.
set -u

. "$(dirname "$0")/xvfb_run.bash"
run_in_xvfb "display lost test" 40 "$0" "$@"

game=$1/crdmtcga
xwindow=$1/xwindow
prepare_window_run "display lost test" "$game" "$xwindow"

# A server of the game's own, on a display it picks itself.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
helpers=$server
exec 3>&-
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=:$(head -n 1 "$work/display")
[ "$display" != ":" ] || { fail "no X server of its own"; exit 1; }

(cd "$work" && DISPLAY=$display exec "$game" NODISK </dev/null >"$work/out" 2>"$work/err") &
pid=$!
DISPLAY=$display "$xwindow" await 'Cardomat CGA' 480 165 "$white" 10000 >/dev/null ||
  fail "no title in a window"
kill -9 "$server"
wait "$server" 2>/dev/null
helpers=
if await_end 10; then
  [ $status -eq 69 ] || fail "the game ended with status $status when its display went away"
  grep -qx "crdmtcga: the connection to the display was lost" "$work/err" ||
    fail "no word of the lost display on standard error: $(cat "$work/err")"
else
  fail "the game still runs without its display"
fi

if [ $failures -ne 0 ]; then
  echo "display lost test: $failures failures" >&2
  exit 1
fi
echo "display lost test: all checks passed"
