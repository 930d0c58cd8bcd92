#!/usr/bin/env bash
# trovik as a user runs it, on a virtual display: the '=' key of the page ends
# the program with status 0, and without its control library the program shows
# its message and no device window.
#   trovik_process_test.sh BUILD_BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

fail() { echo "FAIL: $*"; exit 1; }

# The first visible window matching `xdotool search` options $1 $2, waiting up to $3 seconds.
find_window() {
  local w
  for _ in $(seq 1 $(($3 * 10))); do
    w=$(xdotool search --onlyvisible "$1" "$2" 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

# 1. The device window from a folder holding the page; '=' closes it.
mkdir -p "$work/run"
cp -r "$src/htmls" "$work/run/"
(cd "$work/run" && exec "$bin/trovik") &
pid=$!
wid=$(find_window --name '^Orvane Keys$' 60) || fail "no device window"
# Wait for the page's control (its status line) to be there before clicking.
sleep 5
# The '=' key stands at (419, 196) of the window.
xdotool mousemove --window "$wid" 419 196 click 1
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "'=' did not end the program"; fi
wait "$pid" && status=0 || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: '=' ends the program with status 0"

# 2. No control library beside the program: a message, no device window.
mkdir -p "$work/alone"
cp "$bin/trovik" "$work/alone/"
(cd "$work/run" && exec env LD_LIBRARY_PATH= "$work/alone/trovik") &
pid=$!
box=$(find_window --classname '^trovik$' 30) || fail "no message shown"
sleep 1
if find_window --name '^Orvane Keys$' 1 >/dev/null; then fail "device window shown"; fi
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "message did not end the program"
echo "ok: missing library shows a message and no window"
echo "2 passed, 0 failed"
