# What the idle benchmarks read of a running process, sourced by them.

# CPU time of a process and all its threads so far, in nanoseconds.
cpu_ns() {
  local total=0 task run
  for task in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$task" || return 1
    total=$((total + run))
  done
  echo $total
}

# Times a process and all its threads went to sleep and woke again so far.
wakeups() {
  local total=0 task n
  for task in /proc/"$1"/task/*/status; do
    for n in $(sed -n 's/^\(non\)\?voluntary_ctxt_switches:[[:space:]]*//p' "$task"); do
      total=$((total + n))
    done
  done
  echo $total
}

# What process PID costs over the next SECONDS: "CPU_NS WALL_NS WAKEUPS", or nothing when it
# ended meanwhile.
#   span_figures PID SECONDS
span_figures() {
  local before after start end woke_before woke_after
  woke_before=$(wakeups "$1")
  before=$(cpu_ns "$1") && start=$(date +%s%N)
  sleep "$2"
  after=$(cpu_ns "$1") && end=$(date +%s%N)
  woke_after=$(wakeups "$1")
  [ -n "$before" ] && [ -n "$after" ] && [ -n "$woke_after" ] || return 1
  echo $((after - before)) $((end - start)) $((woke_after - woke_before))
}

# Reports the share of one core PID uses and how often it wakes over the next SECONDS; a
# figure that cannot be measured sets $status to 1.
#   report_idle NAME PID SECONDS
report_idle() {
  local figures
  if ! figures=$(span_figures "$2" "$3"); then
    echo "$1: ended before it could be measured" >&2
    status=1
    return
  fi
  echo "$figures" | awk -v name="$1" '{
      printf "%s: %.2f%% of one core (%.0f ms CPU in %.1f s waiting; target under 2%%)\n",
             name, 100 * $1 / $2, $1 / 1e6, $2 / 1e9
      printf "%s: %.1f wake-ups a second (target about 20 at most)\n", name, $3 / ($2 / 1e9) }'
}

# Starts a program, waits until its window is up and settled, and reports the share of one
# core it uses and how often it wakes over the next $seconds seconds; a figure that cannot be
# measured sets $status to 1.
#   measure_idle NAME COMMAND...
measure_idle() {
  local name=$1 pid figures
  shift
  "$@" >/dev/null 2>&1 &
  pid=$!
  if ! timeout 10 xdotool search --sync --name '^Cardomat CGA$' >/dev/null; then
    echo "$name: no window appeared" >&2
    kill "$pid" 2>/dev/null
    status=1
    return
  fi
  sleep 2
  report_idle "$name" "$pid" "$seconds"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
