#!/usr/bin/env bash
# Sets up a Debian 12 machine for Orvane, builds it, and then runs it or its tests.
#   ./build.sh run [--verbose]   install what is missing, build the programs, start the simulator
#                                (--verbose or ORVANE_VERBOSE=1: the browser engine's notices too)
#   ./build.sh test              install what is missing, build, run every test (ctest)
#   ./build.sh build             install what is missing and build
#   ./build.sh deb               install what is missing, build the Debian package orvane_*.deb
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

case "$action" in
  build|test|run|deb) ;;
  *) echo "usage: $0 [build|test|run [--verbose]|deb]" >&2; exit 2 ;;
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
esac
