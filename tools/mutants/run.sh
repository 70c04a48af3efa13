#!/usr/bin/env bash
# Plants the faults of tools/mutants/faults.txt one at a time and runs the tests that
# should catch each, in scratch copies of the tree (the worktree is never changed).
#   tools/mutants/run.sh [ID...]     every fault, or the ones named
#   tools/mutants/run.sh --check     only checks that every fault's text is found once
# Environment: CARDOMAT_JOBS (scratch copies run side by side, default 4),
# CARDOMAT_MUTANT_TIMEOUT (seconds a fault's tests may run, default 240),
# CARDOMAT_MUTANT_DIR (where the copies live, default build-mutants).
# Prints a table: killed (a test failed), survived (every test passed), hung (the tests
# ran out of time), unbuilt (the fault does not compile), and exits 1 unless every fault
# was killed or is marked equivalent.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
list=tools/mutants/faults.txt
slots=${CARDOMAT_JOBS:-4}
limit=${CARDOMAT_MUTANT_TIMEOUT:-240}
base=$(realpath -m "${CARDOMAT_MUTANT_DIR:-build-mutants}")

ids=() files=() froms=() tos=() tests=() equivalents=() paths=()

# Reads the list: blocks of "key: value" lines, a blank line between blocks.
read_list() {
  local line key value id="" file="" from="" to="" test="" equivalent=""
  local have_to=0
  flush() {
    if [ -n "$id" ]; then
      if [ -z "$file" ] || [ -z "$from" ] || [ "$have_to" -eq 0 ] || [ -z "$test" ]; then
        echo "mutants: fault $id lacks file, from, to or tests" >&2
        exit 2
      fi
      ids+=("$id") files+=("$file") froms+=("$from") tos+=("$to") tests+=("$test")
      equivalents+=("$equivalent")
    fi
    id="" file="" from="" to="" test="" equivalent="" have_to=0
  }
  local last=""
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
      "#"*) continue ;;
      "")
        flush
        last=""
        continue
        ;;
    esac
    if ! [[ $line =~ ^(id|file|from|to|tests|equivalent):\ ?(.*)$ ]]; then
      # A line of no key goes on the value before it: a text of several lines.
      case "$last" in
        from) from+=$'\n'$line ;;
        to) to+=$'\n'$line ;;
        *)
          echo "mutants: a line of no key in $list: $line" >&2
          exit 2
          ;;
      esac
      continue
    fi
    key=${BASH_REMATCH[1]}
    value=${BASH_REMATCH[2]}
    last=$key
    case "$key" in
      id) id=$value ;;
      file) file=$value ;;
      from) from=$value ;;
      to)
        to=$value
        have_to=1
        ;;
      tests) test=$value ;;
      equivalent) equivalent=$value ;;
    esac
  done <"$list"
  flush
}

# The tracked file whose name ends in /NAME (or is NAME): there must be exactly one.
resolve() {
  local found
  found=$(git ls-files | grep -E "(^|/)${1//./\\.}\$" || true)
  if [ -z "$found" ] || [ "$(wc -l <<<"$found")" -ne 1 ]; then
    echo "mutants: '$1' names $(wc -w <<<"$found") tracked files" >&2
    return 1
  fi
  echo "$found"
}

# A file's bytes, trailing newlines kept.
contents() {
  local text
  text=$(
    cat "$1"
    echo x
  )
  printf '%s' "${text%x}"
}

# Brings a scratch copy in line with the worktree, copying only the files that differ
# so that its build stays incremental.
sync_copy() {
  local dir=$1/src path
  mkdir -p "$dir"
  while IFS= read -r path; do
    [ -f "$path" ] || continue
    if ! cmp -s "$path" "$dir/$path"; then
      mkdir -p "$dir/$(dirname "$path")"
      cp "$path" "$dir/$path"  # newer than its objects, so the build takes it
    fi
  done < <(git ls-files)
}

build_copy() {
  local dir=$1
  cmake -S "$dir/src" -B "$dir/build" -DCARDOMAT_BENCH=OFF >/dev/null &&
    cmake --build "$dir/build" -j1 --target cardomat_tests crdmtcga >"$dir/build.log" 2>&1
}

# Runs the faults given by index in one scratch copy, one line of results each.
run_slot() {
  local dir=$1 out=$2 i path original planted status result
  shift 2
  for i in "$@"; do
    path=${paths[$i]}
    if [ -z "$path" ]; then
      echo "$i unresolved" >>"$out"
      continue
    fi
    original=$(contents "$dir/src/$path")
    if [[ $original != *"${froms[$i]}"* ]]; then
      echo "$i missing" >>"$out"
      continue
    fi
    local rest=${original#*"${froms[$i]}"}
    if [[ $rest == *"${froms[$i]}"* ]]; then
      echo "$i ambiguous" >>"$out"
      continue
    fi
    planted=${original/"${froms[$i]}"/"${tos[$i]}"}
    printf '%s' "$planted" >"$dir/src/$path"
    if ! timeout 1800 cmake --build "$dir/build" -j1 --target cardomat_tests crdmtcga \
      >"$dir/fault-$i.log" 2>&1; then
      result=unbuilt
    else
      status=0
      (cd "$dir/build" && CARDOMAT_VIDEO=headless timeout -k 10 "$limit" ./cardomat_tests \
        --gtest_brief=1 --gtest_filter="${tests[$i]}" >>"$dir/fault-$i.log" 2>&1) || status=$?
      if [ "$status" -eq 0 ]; then
        result=survived
      elif [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        result=hung
      else
        result=killed
      fi
    fi
    printf '%s' "$original" >"$dir/src/$path"
    echo "$i $result" >>"$out"
  done
}

# Each fault names one tracked file and a text found there once.
check_list() {
  local i path original rest bad=0
  for i in "${!ids[@]}"; do
    path=$(resolve "${files[$i]}") || {
      bad=1
      continue
    }
    original=$(contents "$path")
    rest=${original#*"${froms[$i]}"}
    if [[ $original != *"${froms[$i]}"* ]] || [[ $rest == *"${froms[$i]}"* ]]; then
      echo "mutants: ${ids[$i]}: its text is not found once in $path"
      bad=1
    fi
  done
  echo "mutants: ${#ids[@]} faults listed"
  return "$bad"
}

main() {
  read_list
  local i
  for i in "${!ids[@]}"; do paths[$i]=$(resolve "${files[$i]}" || true); done
  if [ "${1:-}" = --check ]; then
    check_list
    return
  fi
  local chosen=() i want
  if (($#)); then
    for want in "$@"; do
      for i in "${!ids[@]}"; do [ "${ids[$i]}" = "$want" ] && chosen+=("$i"); done
    done
  else
    chosen=("${!ids[@]}")
  fi
  echo "mutants: ${#chosen[@]} faults in $slots scratch copies under $base"
  local started=$SECONDS slot pids=() n=0
  mkdir -p "$base"
  rm -f "$base"/slot-*.results  # a copy with no fault to run this time reports none
  for ((slot = 0; slot < slots; slot++)); do
    local mine=()
    for i in "${!chosen[@]}"; do ((i % slots == slot)) && mine+=("${chosen[$i]}"); done
    ((${#mine[@]})) || continue
    local dir=$base/slot-$slot
    : >"$dir.results"
    (
      sync_copy "$dir"
      if ! build_copy "$dir"; then
        echo "mutants: the scratch copy $dir does not build unchanged (see $dir/build.log)" >&2
        exit 3
      fi
      run_slot "$dir" "$dir.results" "${mine[@]}"
    ) &
    pids+=($!)
  done
  local failed=0 pid
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  ((failed == 0)) || exit 3

  local line index result bad=0
  declare -A results=()
  for ((slot = 0; slot < slots; slot++)); do
    [ -f "$base/slot-$slot.results" ] || continue
    while read -r index result; do results[$index]=$result; done <"$base/slot-$slot.results"
  done
  printf '\n%-44s %-20s %-10s %s\n' fault file result "why equivalent"
  for i in "${chosen[@]}"; do
    result=${results[$i]:-not run}
    if [ "$result" = survived ] && [ -n "${equivalents[$i]}" ]; then result=equivalent; fi
    [ "$result" = killed ] || [ "$result" = equivalent ] || bad=$((bad + 1))
    printf '%-44s %-20s %-10s %s\n' "${ids[$i]}" "${files[$i]}" "$result" "${equivalents[$i]}"
    n=$((n + 1))
  done
  echo
  echo "mutants: $n faults, $bad neither killed nor equivalent, $((SECONDS - started)) s"
  ((bad == 0))
}

main "$@"
