#!/bin/bash
# Under a window manager (openbox) the window shows every row of the picture equally
# high: rows of white and black by turns (window_probe rows) measure within half a pixel
# of each other at 960x720, 1280x960 and 1000x750 and fullscreen on a 1366x768 display,
# where nearest-neighbour scaling alone makes rows of 3 and 4 pixels; with
# CARDOMAT_SCALE=nearest the rows are whole pixels high, as nearest-neighbour makes them.
#
#   scale_window_test.sh BUILD_DIR...
# Exits 0 when every check passes, 1 otherwise; never waits long for anything.
set -u

. "$(dirname "$0")/xvfb_run.bash"
if [ -z "${WINDOW_TEST_INNER:-}" ]; then
  need_openbox "scale window test"
  status=0
  (
    export XVFB_SERVER_ARGS="-screen 0 1600x1200x24" SCALE_TEST_PART=windowed
    run_in_xvfb "scale window test" 90 "$0" "$@"
  ) || status=1
  (
    export XVFB_SERVER_ARGS="-screen 0 1366x768x24" SCALE_TEST_PART=fullscreen
    run_in_xvfb "scale window test, fullscreen" 60 "$0" "$@"
  ) || status=1
  exit $status
fi

probe=$1/window_probe
xwindow=$1/xwindow
prepare_window_run "scale window test" "$probe" "$xwindow"

give_up() {
  fail "$*"
  cat "$work/out" "$work/wm" >&2
  exit 1
}

start_openbox

# Starts the probe's rows with the environment given, e.g. CARDOMAT_SCALE=nearest.
start_rows() {
  env "$@" "$probe" rows 60 >"$work/out" 2>&1 &
  pid=$!
  wid=$(timeout 10 xdotool search --sync --name '^Cardomat CGA$' | head -n 1)
  [ -n "$wid" ] || give_up "no window named 'Cardomat CGA'"
}

stop_rows() {
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=
}

# Whether the measured rows are as the scaling makes them in a window of WIDTH x HEIGHT:
# sharp, each within half a pixel of the mean height; nearest, each a whole number of
# pixels, the next below or above the mean.
rows_as() {
  local how=$1 width=$2 height=$3 measured
  measured=$("$xwindow" rows "$wid" 2>/dev/null) || return 1
  echo "$measured" >"$work/rows"
  awk -v how="$how" -v width="$width" -v height="$height" '
    NR == 1 {
      box = height < width * 3 / 4 ? height : int(width * 3 / 4)
      mean = box / 200
      if (how == "sharp") exit !($2 >= mean - 0.5 && $3 <= mean + 0.5)
      if ($2 != int(mean) || $3 > int(mean) + 1) exit 1
    }
    NR == 2 { for (i = 1; i <= NF; ++i) if ($i != int($i)) exit 1 }
  ' "$work/rows"
}

# Waits until the window is WIDTH x HEIGHT and its rows are as HOW scales them.
#   expect_rows HOW WIDTH HEIGHT WHAT
expect_rows() {
  local tries=0
  while [ $tries -lt 40 ]; do
    xdotool getwindowgeometry "$wid" | grep -q "Geometry: $2x$3\$" && rows_as "$@" && {
      echo "  $4: $(head -n 1 "$work/rows")"
      return 0
    }
    sleep 0.1
    tries=$((tries + 1))
  done
  fail "$4: the rows are not as $1 scaling makes them: $(head -n 1 "$work/rows" 2>/dev/null)"
}

if [ "$SCALE_TEST_PART" = windowed ]; then
  start_rows
  for size in 960x720 1280x960 1000x750; do
    xdotool windowsize "$wid" "${size%x*}" "${size#*x}"
    expect_rows sharp "${size%x*}" "${size#*x}" "sharp bilinear at $size"
  done
  stop_rows
  start_rows CARDOMAT_SCALE=nearest
  for size in 960x720 1000x750; do
    xdotool windowsize "$wid" "${size%x*}" "${size#*x}"
    expect_rows nearest "${size%x*}" "${size#*x}" "nearest-neighbour at $size"
  done
  stop_rows
else
  for scale in sharp nearest; do
    start_rows CARDOMAT_SCALE=$scale
    timeout 5 xdotool windowfocus --sync "$wid" || fail "the window takes no focus"
    xdotool key F11
    expect_rows "$scale" 1366 768 "$scale fullscreen at 1366x768"
    stop_rows
  done
fi

if [ $failures -ne 0 ]; then
  echo "scale window test: $failures failures" >&2
  exit 1
fi
echo "scale window test: all checks passed"
