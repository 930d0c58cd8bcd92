#!/usr/bin/env bash
# Sets up a Debian 12 machine for Orvane, builds it, and then runs it or its tests.
#   ./build.sh run     install what is missing, build, start the simulator
#   ./build.sh test    install what is missing, build, run every test (ctest)
#   ./build.sh build   install what is missing and build
set -euo pipefail
cd "$(dirname "$0")"

action=${1:-build}
build_dir=${ORVANE_BUILD_DIR:-build}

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

build() {
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$build_dir"
}

install_missing
build
case "$action" in
  build) ;;
  test)
    export QT_QPA_PLATFORM=offscreen
    ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
    ;;
  run)
    # The device page is read from htmls/ under the current folder.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display found: running the simulator on a virtual X display (Xvfb); nothing will be seen."
      exec xvfb-run -a -s "-screen 0 1024x768x24" "$build_dir/bin/trovik"
    fi
    exec "$build_dir/bin/trovik"
    ;;
  *) echo "usage: $0 [build|test|run]" >&2; exit 2 ;;
esac
