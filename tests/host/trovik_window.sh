# Finding trovik's windows on a virtual display and waiting for what a test needs; sourced by the
# tests that start trovik. Every wait is for a window, a line, a key's effect or a process's end;
# the seconds given are only an upper bound for when it never comes.

# The first visible window matching `xdotool search` options $1 $2, waiting up to $3 seconds, and
# no longer than process $4 lives when given.
find_window() {
  local w
  for _ in $(seq 1 $(($3 * 10))); do
    w=$(xdotool search --onlyvisible "$1" "$2" 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    [ -n "${4:-}" ] && ! kill -0 "$4" 2>/dev/null && return 1
    sleep 0.1
  done
  return 1
}

# Waits up to $3 seconds for a line matching the extended pattern $2 in file $1, while process $4
# (when given) lives.
wait_for_line() {
  for _ in $(seq 1 $(($3 * 10))); do
    grep -qE "$2" "$1" 2>/dev/null && return 0
    [ -n "${4:-}" ] && ! kill -0 "$4" 2>/dev/null && { grep -qE "$2" "$1" 2>/dev/null; return; }
    sleep 0.1
  done
  return 1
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

# Clicks the page's '=' key in device window $1 until process $2 ends, for up to $3 seconds; the
# key works once the page and its control are there (trovik started with ORVANE_STARTUP_MARKS=1
# says "startup: placed" on stderr then), so ending proves both. Returns the exit status, or 124.
close_with_key() {
  local status
  for _ in $(seq 1 "$3"); do
    # The '=' key stands at (419, 196) of the window.
    xdotool mousemove --window "$1" 419 196 click 1 2>/dev/null || true
    status=0
    wait_for_end "$2" 1 || status=$?
    [ "$status" -ne 124 ] && return "$status"
  done
  return 124
}

# Presses Return in message box $1 until process $2 ends, for up to $3 seconds; returns the exit
# status, or 124.
answer_message() {
  local status
  for _ in $(seq 1 "$3"); do
    xdotool windowfocus --sync "$1" key Return 2>/dev/null || true
    status=0
    wait_for_end "$2" 1 || status=$?
    [ "$status" -ne 124 ] && return "$status"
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
