#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game or runs the tests.
#   ./dev.sh run [WORDS...]   build and start the game
#   ./dev.sh test             build (g++ and clang with sanitizers) and run every test
#   ./dev.sh quick [FILTER]   build with g++ and run the unit tests only (gtest filter)
#   ./dev.sh snapshots [DIR]  write the test card, the table, the ends of hands and the screens as PNGs
#   ./dev.sh bench            build and run the benchmarks
#   ./dev.sh bench strength [HANDS [WORKERS [POLICY...]]]
#                             play the computer policies against each other (a bench);
#                             CARDOMAT_BENCH_FIRST_SEED=N starts its match seeds at N (1)
#   ./dev.sh package          build the Debian package and check it with lintian
#   ./dev.sh mutants [ID...]  plant the faults of tools/mutants/faults.txt one at a time (not part of test)
#   ./dev.sh web [serve [PORT]]  build the game for a browser into build-web/site (and serve it)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake make g++ clang libclang-rt-14-dev clang-format pkg-config libsdl2-dev
  hershey-fonts-data libpng-dev libx11-dev libgtest-dev libbenchmark-dev xvfb xauth xdotool openbox
  dpkg-dev lintian desktop-file-utils appstream groff-base imagemagick python3)

# The browser build and its tests: emscripten, Chromium, and Node with npm (where no
# other Node is installed).
web_packages() {
  echo emscripten chromium
  command -v node >/dev/null || echo nodejs
  command -v npm >/dev/null || echo npm
}

# Installs PACKAGES and the packages named: install_missing [PACKAGE...]
install_missing() {
  local missing=() p
  for p in "${PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# CARDOMAT_JOBS limits the parallel jobs of builds and test runs (default: every core).
cores() { echo "${CARDOMAT_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# build DIR [CMAKE_ARGS...] [--target TARGET...]
build() {
  local dir=$1 args=() targets=()
  shift
  while (($#)); do
    if [ "$1" = --target ]; then
      targets+=(--target "$2")
      shift 2
    else
      args+=("$1")
      shift
    fi
  done
  cmake -S . -B "$dir" "${args[@]}" >/dev/null
  cmake --build "$dir" -j"$(cores)" "${targets[@]}"
}

# Debian's emscripten runs its tools with Node, which must find Debian's Node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The game for a browser: the native tools draw the fonts and icons first.
build_web() {
  build build-web/host -DCARDOMAT_BENCH=OFF --target icons
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
    -DCARDOMAT_HOST_BUILD="$PWD/build-web/host" >/dev/null
  cmake --build build-web -j"$(cores)"
}

# Configures and builds a preset of CMakePresets.json, in its directory build-NAME.
build_preset() {
  cmake --preset "$1" >/dev/null
  cmake --build "build-$1" -j"$(cores)"
}

# Every C++ file of the tree is as clang-format (with .clang-format) writes it.
check_format() {
  find src tests bench tools fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror
}

# The test command runs every step, even after one fails, and reports each: a step's
# tests (a ctest run's tests, or 1 for a script) count as passed or as failed.
passed=0
failed=0
steps_passed=()
steps_failed=()

# Records a step's result: step_done NAME STATUS PASSED FAILED
step_done() {
  local name=$1 status=$2
  passed=$((passed + $3))
  failed=$((failed + $4))
  if [ "$status" -eq 0 ]; then
    steps_passed+=("$name")
  else
    steps_failed+=("$name")
    echo "== FAILED: $name (status $status)"
  fi
}

# Runs a script or command as one step: step NAME COMMAND...
step() {
  local name=$1 status=0
  shift
  echo "== $name"
  "$@" || status=$?
  if [ "$status" -eq 0 ]; then step_done "$name" 0 1 0; else step_done "$name" "$status" 0 1; fi
}

# Builds a preset and runs its ctest as one step, counting its tests:
#   ctest_step NAME PRESET TIMEOUT
ctest_step() {
  local name=$1 dir=build-$2 timeout=$3 log status=0 ran=0 bad=0
  echo "== $name"
  if ! build_preset "$2"; then
    step_done "$name" 1 0 1
    return
  fi
  log=$(mktemp)
  (cd "$dir" && ctest --output-on-failure -j"$(cores)" --timeout "$timeout") | tee "$log" ||
    status=$?
  ran=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\2/p' "$log")
  bad=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1/p' "$log")
  rm -f "$log"
  ran=${ran:-0}
  bad=${bad:-0}
  # A run that failed without a summary (a crash of ctest itself) counts as one failure.
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then bad=1; fi
  step_done "$name" "$status" $((ran - bad < 0 ? 0 : ran - bad)) "$bad"
}

summary() {
  echo
  echo "steps passed (${#steps_passed[@]}): ${steps_passed[*]:-none}"
  echo "steps failed (${#steps_failed[@]}): ${steps_failed[*]:-none}"
  echo "all: $passed passed, $failed failed"
  [ "${#steps_failed[@]}" -eq 0 ]
}

# Each command keeps its own build directory, so no command inherits another's cache.
# quick and test share build-test: the same configuration, the preset "test".
test_build() { build_preset test; }

# A test that hangs fails instead: ctest ends each test after its timeout, quick the
# whole run after this many seconds.
quick_timeout() { echo "${CARDOMAT_QUICK_TIMEOUT:-150}"; }

run_tests() {
  step clang-format check_format
  step "include check" python3 tools/include_check.py src
  ctest_step "unit tests (g++)" test 120
  ctest_step "unit tests (clang, sanitizers)" sanitize 300
  step tests/install/install_test.sh bash tests/install/install_test.sh "$PWD/build-test"
  local script
  for script in tests/window/*.sh; do
    step "$script" bash "$script" "$PWD/build-test" "$PWD/build-sanitize"
  done
  for script in fuzz/*.sh; do
    step "$script" bash "$script"
  done
  step "browser build" build_web
  step tests/web/web_test.sh bash tests/web/web_test.sh "$PWD/build-test" "$PWD/build-web"
  summary
}

case "${1:-}" in
  run)
    install_missing
    cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build-run -j"$(cores)" --target crdmtcga
    exec ./build-run/crdmtcga "${@:2}"
    ;;
  test)
    install_missing $(web_packages)
    run_tests
    ;;
  quick)
    install_missing
    test_build
    status=0
    CARDOMAT_VIDEO=headless timeout "$(quick_timeout)" ./build-test/cardomat_tests --gtest_brief=1 \
      --gtest_filter="${2:-*}" || status=$?
    [ "$status" -eq 124 ] && echo "quick: the unit tests did not end within $(quick_timeout) s" >&2
    exit "$status"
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
      --gtest_filter='OptionsMenu.LabelsAndValuesStayInsideTheirBoxes:StatisticsScreen.EveryTextStaysInsideItsPlace:HighScoresScreen.ListsNoneFiveOrTwentyEntriesWithTheLineAndPromptBelow:Notice.IsFramedOverTheTableUntilAKeyOrAButtonAndTheTableComesBack' \
      >/dev/null
    ls "$out"
    ;;
  bench)
    if [ "${2:-}" = strength ]; then
      install_missing
      build build-bench -DCMAKE_BUILD_TYPE=Release --target cardomat_strength_bench
      shift 2
      exec ./build-bench/cardomat_strength_bench "$@"
    fi
    install_missing $(web_packages)
    build build-bench -DCMAKE_BUILD_TYPE=Release
    build_web
    ./build-bench/cardomat_bench
    for script in bench/*.sh; do [ -e "$script" ] && bash "$script" "$PWD/build-bench"; done
    ;;
  web)
    install_missing $(web_packages)
    build_web
    ls build-web/site
    if [ "${2:-}" = serve ]; then
      exec node tools/serve_site.mjs "${3:-8080}" build-web/site
    fi
    ;;
  mutants)
    install_missing
    exec bash tools/mutants/run.sh "${@:2}"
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
    echo "usage: ./dev.sh run [WORDS...] | test | quick [FILTER] | snapshots [DIR] | bench | package | web [serve [PORT]] | mutants [ID...]" >&2
    exit 64
    ;;
esac
