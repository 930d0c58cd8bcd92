# Finding trovik's windows on a virtual display; sourced by the tests that start trovik.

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

# Clicks the page's '=' key in device window $1 until process $2 ends, for up to $3 seconds; the
# key works only once the page and its control are there, so ending proves both. Returns the
# program's exit status, or 124 when it did not end.
close_with_key() {
  local status
  for _ in $(seq 1 $(($3 * 2))); do
    # The '=' key stands at (419, 196) of the window.
    xdotool mousemove --window "$1" 419 196 click 1 2>/dev/null || true
    for _ in 1 2 3 4 5; do
      kill -0 "$2" 2>/dev/null || { wait "$2" && status=0 || status=$?; return "$status"; }
      sleep 0.1
    done
  done
  return 124
}

# Waits up to $2 seconds for process $1 to end; returns its exit status, or 124.
wait_for_end() {
  local status
  for _ in $(seq 1 $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || { wait "$1" && status=0 || status=$?; return "$status"; }
    sleep 0.1
  done
  return 124
}

# A session of its own for a test that drives trovik on a virtual display: a scratch home (the
# settings, the class registry), the engine's sandbox off for root, everything started in the
# background ended at exit. `fail` saves a picture of the screen as ${TMPDIR:-/tmp}/$1_fail.png.
desk_session() {
  work=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
  export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" QT_QPA_PLATFORM=xcb
  unset ORVANE_VERBOSE
  [ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
  failure_picture="${TMPDIR:-/tmp}/$1_fail.png"
  passed=0
}
fail() { echo "FAIL: $*"; import -window root "$failure_picture" 2>/dev/null || true; exit 1; }
pass() { echo "ok: $*"; passed=$((passed + 1)); }

# Runs "$@" every 0.1 s until it succeeds, for up to $1 seconds.
wait_until() {
  local seconds=$1
  shift
  for _ in $(seq 1 $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
