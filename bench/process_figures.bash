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
