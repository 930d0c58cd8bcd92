#!/usr/bin/env bash
# Sets up a Debian 12 machine for Orvane, builds it, and then runs it or its tests.
#   ./build.sh run [--verbose]   install what is missing, build the programs, start the simulator
#                                (--verbose or ORVANE_VERBOSE=1: the browser engine's notices too)
#   ./build.sh test              install what is missing, build, run every test (ctest)
#   ./build.sh build             install what is missing and build
#   ./build.sh deb               install what is missing, build the Debian package orvane_*.deb
#   ./build.sh asan              install what is missing, build with ASan and UBSan (clang, build-asan),
#                                run every test; fails on any sanitizer report
#   ./build.sh fuzz [SECONDS]    install what is missing, build the fuzz targets (clang, build-fuzz),
#                                run each for SECONDS (default 60); fails on any finding
set -euo pipefail
cd "$(dirname "$0")"

action=${1:-build}
build_dir=${ORVANE_BUILD_DIR:-build}
# The package is built apart: installed under /usr, without the tests.
deb_build_dir=${ORVANE_DEB_BUILD_DIR:-build-deb}
# What the simulator needs to run: the two programs and the control library.
program_targets=(trovik Varnock orvane)

install_missing() {
  local wanted missing=()
  wanted=$(grep -v '^\s*#' tools/debian-packages.txt | grep -v '^\s*$')
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure() {
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
}

# The sanitizer builds: clang, in build folders of their own.
asan_build_dir=${ORVANE_ASAN_BUILD_DIR:-build-asan}
fuzz_build_dir=${ORVANE_FUZZ_BUILD_DIR:-build-fuzz}

# Sanitizer options for every program run from here on, the build's test discovery included:
# stop at the first report, and leave out only the leaks listed (with reasons) in lsan.supp.
export_sanitizer_options() {
  export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_init_order=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
}

run_asan() {
  export_sanitizer_options
  cmake -S . -B "$asan_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DORVANE_SANITIZE=ON -DORVANE_BUILD_BENCHMARKS=OFF
  cmake --build "$asan_build_dir"
  export QT_QPA_PLATFORM=offscreen
  local failed=0
  ctest --test-dir "$asan_build_dir" --output-on-failure -j "$(nproc)" -LE web_engine || failed=1
  # The browser engine frees some of its own objects with a mismatched delete, inside
  # libQt6WebEngineCore: the tests that start it run without that one check. Its leaks are left
  # out too: they come from modules it unloads before exit, so LSan cannot name them and no
  # suppression can match (memory errors still stop these tests).
  ASAN_OPTIONS="$ASAN_OPTIONS:new_delete_type_mismatch=0:detect_leaks=0" \
    ctest --test-dir "$asan_build_dir" --output-on-failure -L web_engine || failed=1
  return $failed
}

run_fuzz() {
  local seconds=$1
  export_sanitizer_options
  cmake -S . -B "$fuzz_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCHMARKS=OFF
  cmake --build "$fuzz_build_dir" --target orvane_fuzz
  # The corpus grows while fuzzing: copies in a scratch folder keep the tree as it is. Inputs
  # that fail are kept in the build folder.
  local scratch findings="$fuzz_build_dir/findings" failed=()
  scratch=$(mktemp -d)
  mkdir -p "$findings"
  for program in "$fuzz_build_dir"/fuzz/*_fuzz; do
    local name log
    name=$(basename "$program")
    log="$scratch/$name.log"
    cp -r "tests/fuzz/corpus/$name" "$scratch/$name"
    echo "== $name: ${seconds} s"
    if ! "$program" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
        -artifact_prefix="$findings/$name-" "$scratch/$name" >"$log" 2>&1; then
      tail -n 60 "$log"
      failed+=("$name")
    fi
    # libFuzzer's last status line: executions, coverage (cov: edges, ft: features), corpus size.
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || grep -E '^#[0-9]+' "$log" | tail -n 1 || true
    grep -E '^stat::number_of_executed_units' "$log" || true
  done
  rm -rf "$scratch"
  if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing found faults in: ${failed[*]} (inputs in $findings)" >&2
    return 1
  fi
}

case "$action" in
  build|test|run|deb|asan|fuzz) ;;
  *) echo "usage: $0 [build|test|run [--verbose]|deb|asan|fuzz [SECONDS]]" >&2; exit 2 ;;
esac

install_missing
case "$action" in
  build)
    configure
    cmake --build "$build_dir"
    ;;
  test)
    configure
    cmake --build "$build_dir"
    export QT_QPA_PLATFORM=offscreen
    ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
    ;;
  run)
    configure
    cmake --build "$build_dir" --target "${program_targets[@]}"
    shift
    # The device page is read from htmls/ under the current folder, else from beside the program.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display found: running the simulator on a virtual X display (Xvfb); nothing will be seen."
      exec xvfb-run -a -s "-screen 0 1024x768x24" "$build_dir/bin/trovik" "$@"
    fi
    exec "$build_dir/bin/trovik" "$@"
    ;;
  deb)
    cmake -S . -B "$deb_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
      -DORVANE_BUILD_TESTS=OFF
    cmake --build "$deb_build_dir"
    (cd "$deb_build_dir" && cpack -G DEB)
    ls "$deb_build_dir"/orvane_*.deb
    ;;
  asan)
    run_asan
    ;;
  fuzz)
    seconds=${2:-60}
    [[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: $0 fuzz [SECONDS]" >&2; exit 2; }
    run_fuzz "$seconds"
    ;;
esac
