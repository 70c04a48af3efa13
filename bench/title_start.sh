#!/bin/bash
# Reports how long the game takes from its launch to the first title frame:
#   headless: launch until the title's first poll (a script's first step, a snapshot,
#             runs there), and the end of the run;
#   windowed: launch under Xvfb until the window shows the title (its middle bar).
#
#   title_start.sh BUILD_DIR          (TITLE_START_RUNS sets the 20 runs of each)
# Reports only; exits non-zero when a figure could not be measured.
set -u

runs=${TITLE_START_RUNS:-20}

# -noreset: the server would reset between one program and the next.
XVFB_SERVER_ARGS=-noreset
. "$(dirname "$0")/../tests/window/xvfb_run.bash"
run_in_xvfb "title start" 300 "$0" "$@"

build=$1
game=$build/crdmtcga
xwindow=$build/xwindow
prepare_window_run "title start" "$game" "$xwindow"
status=0

now_us() { echo $(($(date +%s%N) / 1000)); }

# Prints the median, lowest and highest of the numbers on standard input (microseconds) in ms.
summary() {
  sort -n | awk -v name="$1" '{ v[NR] = $1 } END {
      if (NR == 0) { print name ": no figures"; exit 1 }
      printf "%s: median %.1f ms, lowest %.1f ms, highest %.1f ms (%d runs)\n",
             name, v[int((NR + 1) / 2)] / 1000, v[1] / 1000, v[NR] / 1000, NR }'
}

echo "== launch to the first title frame"
printf 'snapshot %s/first.png\n' "$work" >"$work/script"
for _ in $(seq "$runs"); do
  start=$(now_us)
  (cd "$work" && CARDOMAT_VIDEO=headless CARDOMAT_INPUT="$work/script" "$game" NODISK \
    >/dev/null 2>&1)
  end=$(now_us)
  [ -s "$work/first.png" ] && echo $((end - start))
  rm -f "$work/first.png"
done | summary "headless, launch to the end of the run after the title's first poll" || status=1

for _ in $(seq "$runs"); do
  start=$(now_us)
  (cd "$work" && exec "$game" NODISK </dev/null >/dev/null 2>&1) &
  pid=$!
  if "$xwindow" await 'Cardomat CGA' 480 165 '#FFFFFF' 10000 >/dev/null; then
    end=$(now_us)
    echo $((end - start))
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
done | summary "windowed under Xvfb, launch to the title shown in the window" || status=1
exit $status
