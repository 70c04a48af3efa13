#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game or runs the tests.
#   ./dev.sh run [WORDS...]   build and start the game
#   ./dev.sh test             build (g++ and clang with sanitizers) and run every test
#   ./dev.sh snapshots [DIR]  write the test card and a dealt table as PNG snapshots
#   ./dev.sh bench            build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake make g++ clang libclang-rt-14-dev pkg-config libsdl2-dev hershey-fonts-data
  libpng-dev libgtest-dev libbenchmark-dev xvfb xauth xdotool)

install_missing() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

cores() { nproc 2>/dev/null || echo 2; }

build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$(cores)"
}

# Runs ctest in a build directory and adds its number of tests to the total.
passed=0
run_ctest() {
  local dir=$1 timeout=$2 log
  log=$(mktemp)
  (cd "$dir" && ctest --output-on-failure -j"$(cores)" --timeout "$timeout") | tee "$log"
  local count
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
  rm -f "$log"
  passed=$((passed + ${count:-0}))
}

run_tests() {
  build build -DCARDOMAT_WERROR=ON
  run_ctest build 300
  build build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DCARDOMAT_WERROR=ON -DCARDOMAT_SANITIZE=ON \
    -DCARDOMAT_BENCH=OFF
  run_ctest build-sanitize 600
  local script
  for script in tests/window/*.sh fuzz/*.sh; do
    [ -e "$script" ] || continue
    echo "== $script"
    case "$script" in
      fuzz/*) bash "$script" ;;
      *) bash "$script" "$PWD/build" "$PWD/build-sanitize" ;;
    esac
    passed=$((passed + 1))
  done
  echo "all: $passed passed, 0 failed"
}

case "${1:-}" in
  run)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Release
    exec ./build/crdmtcga "${@:2}"
    ;;
  test)
    install_missing
    run_tests
    ;;
  snapshots)
    install_missing
    build build
    out=$(realpath -m "${2:-snapshots}")
    mkdir -p "$out"
    CARDOMAT_VIDEO=headless CARDOMAT_TESTCARD="$out/testcard" ./build/crdmtcga
    CARDOMAT_VIDEO=headless CARDOMAT_TABLE_SNAPSHOT="$out" ./build/cardomat_tests \
      --gtest_filter='TableSnapshot.*' >/dev/null
    ls "$out"
    ;;
  bench)
    install_missing
    build build -DCMAKE_BUILD_TYPE=Release
    ./build/cardomat_bench
    for script in bench/*.sh; do [ -e "$script" ] && bash "$script" "$PWD/build"; done
    ;;
  *)
    echo "usage: ./dev.sh run [WORDS...] | test | snapshots [DIR] | bench" >&2
    exit 64
    ;;
esac
