#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game or runs the tests.
#   ./dev.sh run [WORDS...]   build and start the game
#   ./dev.sh test             build (g++ and clang with sanitizers) and run every test
#   ./dev.sh quick [FILTER]   build with g++ and run the unit tests only (gtest filter)
#   ./dev.sh snapshots [DIR]  write the test card, the table, the ends of hands and the screens as PNGs
#   ./dev.sh bench            build and run the benchmarks
#   ./dev.sh package          build the Debian package and check it with lintian
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake make g++ clang libclang-rt-14-dev pkg-config libsdl2-dev hershey-fonts-data
  libpng-dev libx11-dev libgtest-dev libbenchmark-dev xvfb xauth xdotool
  dpkg-dev lintian desktop-file-utils appstream groff-base imagemagick)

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

# Each command keeps its own build directory, so no command inherits another's cache.
# quick and test share build-test: the same configuration.
test_build() { build build-test -DCARDOMAT_WERROR=ON; }

run_tests() {
  test_build
  run_ctest build-test 300
  build build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DCARDOMAT_WERROR=ON -DCARDOMAT_SANITIZE=ON \
    -DCARDOMAT_BENCH=OFF
  run_ctest build-sanitize 600
  local script
  echo "== tests/install/install_test.sh"
  bash tests/install/install_test.sh "$PWD/build-test"
  passed=$((passed + 1))
  for script in tests/window/*.sh fuzz/*.sh; do
    [ -e "$script" ] || continue
    echo "== $script"
    case "$script" in
      fuzz/*) bash "$script" ;;
      *) bash "$script" "$PWD/build-test" "$PWD/build-sanitize" ;;
    esac
    passed=$((passed + 1))
  done
  echo "all: $passed passed, 0 failed"
}

case "${1:-}" in
  run)
    install_missing
    cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build-run -j"$(cores)" --target crdmtcga
    exec ./build-run/crdmtcga "${@:2}"
    ;;
  test)
    install_missing
    run_tests
    ;;
  quick)
    install_missing
    test_build
    CARDOMAT_VIDEO=headless ./build-test/cardomat_tests --gtest_brief=1 --gtest_filter="${2:-*}"
    ;;
  snapshots)
    install_missing
    test_build
    out=$(realpath -m "${2:-snapshots}")
    mkdir -p "$out"
    CARDOMAT_VIDEO=headless CARDOMAT_TESTCARD="$out/testcard" ./build-test/crdmtcga
    CARDOMAT_VIDEO=headless CARDOMAT_TABLE_SNAPSHOT="$out" ./build-test/cardomat_tests \
      --gtest_filter='TableSnapshot.*:KnockOfferSnapshot.*:SettlementSnapshot.*' >/dev/null
    CARDOMAT_VIDEO=headless CARDOMAT_SCREEN_SNAPSHOT="$out" ./build-test/cardomat_tests \
      --gtest_filter='OptionsMenu.LabelsAndValuesStayInsideTheirBoxes:StatisticsScreen.EveryTextStaysInsideItsPlace:HighScoresScreen.ListsNoneFiveOrTwentyEntriesWithTheLineAndPromptBelow' \
      >/dev/null
    ls "$out"
    ;;
  bench)
    install_missing
    build build-bench -DCMAKE_BUILD_TYPE=Release
    ./build-bench/cardomat_bench
    for script in bench/*.sh; do [ -e "$script" ] && bash "$script" "$PWD/build-bench"; done
    ;;
  package)
    install_missing
    # Only what the package holds; with the hardening flags Debian builds with.
    cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCARDOMAT_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2" -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro,-z,now" \
      >/dev/null
    cmake --build build-package -j"$(cores)" --target crdmtcga icons compressed_docs
    (cd build-package && cpack -G DEB)
    lintian --fail-on error build-package/cardomat_*.deb
    ls build-package/cardomat_*.deb
    ;;
  *)
    echo "usage: ./dev.sh run [WORDS...] | test | quick [FILTER] | snapshots [DIR] | bench | package" >&2
    exit 64
    ;;
esac
