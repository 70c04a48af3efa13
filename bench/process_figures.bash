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
