#!/usr/bin/env bash
# trovik as a user runs it, on a virtual display: the '=' key of the page ends the program with
# status 0; the page is found in the current folder or beside the program; without its control
# library or its page the program shows a message, builds no device, and fails; in a read-only
# data folder a current registration starts as usual, and one that cannot be saved still starts
# the device, saying what could not be saved and why; SIGTERM closes the window and ends the
# program with status 0.
#   trovik_process_test.sh BUILD_BIN_DIR SOURCE_DIR
# Each step waits for what it needs (a window, a line on stderr, the process's end); the seconds
# given are upper bounds for a machine under load, never the time a step is expected to take.
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; chmod -R u+w "$work"; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" ORVANE_STARTUP_MARKS=1
unset ORVANE_VERBOSE
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
. "$(dirname "$0")/trovik_window.sh"

# What trovik said of the step that failed, then the failure.
err=/dev/null
fail() {
  echo "FAIL: $*"
  [ -s "$err" ] && sed 's/^/  trovik: /' "$err"
  exit 1
}
passed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }
limit=120  # seconds: the bound of every wait

# Starts trovik from folder $1 with stderr to $err; the rest of the arguments are the command.
start() {
  local folder=$1
  shift
  (cd "$folder" && exec "$@") 2>"$err" &
  pid=$!
}

# Waits for the device window and its control on the page, then closes it with '='; fails with $1
# unless the program ends with status 0.
use_and_close() {
  wid=$(find_window --name '^Orvane Keys$' $limit "$pid") || fail "no device window ($1)"
  wait_for_line "$err" '^startup: placed' $limit "$pid" || fail "the page's control was never placed ($1)"
  close_with_key "$wid" "$pid" $limit && status=0 || status=$?
  [ "$status" -eq 0 ] || fail "'=' did not end the program with status 0 ($1; status $status)"
}

# Answers the message box of a start that must fail, and checks that it failed without building
# the device: no page loaded, no control placed (the page would load behind the message while it
# waits for its answer).
refused() {
  local box
  box=$(find_window --classname '^trovik$' $limit "$pid") || fail "no message shown ($1)"
  if xdotool search --onlyvisible --name '^Orvane Keys$' >/dev/null 2>&1; then fail "device window shown ($1)"; fi
  answer_message "$box" "$pid" $limit && status=0 || status=$?
  [ "$status" -ne 124 ] || fail "the message did not end the program ($1)"
  [ "$status" -ne 0 ] || fail "reported as success ($1)"
  if grep -E '^startup: (loaded|placed)' "$err"; then fail "the device was built behind the message ($1)"; fi
}

# 1. The device window from a folder holding the page; '=' closes it; the engine keeps quiet.
mkdir -p "$work/run"
cp -r "$src/htmls" "$work/run/"
err="$work/quiet.err"
start "$work/run" "$bin/trovik"
use_and_close "from a folder holding the page"
if grep -E 'qt\.webenginecontext|Init Parameters|^js:' "$err"; then fail "engine notices on the terminal"; fi
pass "'=' ends the program with status 0, and the engine's notices stay off the terminal"

# 2. Started from a folder without the page: the page built beside the program is shown.
mkdir -p "$work/elsewhere"
err="$work/verbose.err"
start "$work/elsewhere" "$bin/trovik" --verbose
use_and_close "from another folder"
page=$(cd "$bin/.." && pwd)/htmls/main.htm
grep -qF "trovik: device page $page" "$err" || fail "--verbose did not name $page"
pass "from another folder the page beside the program is shown"
# What steps 1 and 2 registered: this build's library, current for step 5.
cp "$work/data/orvane/registry.txt" "$work/registered.txt"

# 3. No control library beside the program: a message, no device, a failure status; the
# registration of step 1 is not used behind the message's back.
mkdir -p "$work/alone"
cp "$bin/trovik" "$work/alone/"
err="$work/alone.err"
start "$work/run" env LD_LIBRARY_PATH= "$work/alone/trovik"
refused "missing library"
grep -qF "Failed to find DLL:libVarnock.so (" "$err" || fail "the message does not say why the library is missing"
pass "missing library shows a message, builds no device, and fails"

# 4. The page nowhere: a message naming every place looked at, no device, a failure status.
mkdir -p "$work/nopage/bin" "$work/empty"
cp "$bin/trovik" "$bin/libVarnock.so" "$work/nopage/bin/"
err="$work/nopage.err"
start "$work/empty" env LD_LIBRARY_PATH= "$work/nopage/bin/trovik"
refused "missing page"
for tried in "$work/empty/htmls/main.htm" "$work/nopage/htmls/main.htm" "$work/nopage/share/orvane/htmls/main.htm"; do
  grep -qF "$tried" "$err" || fail "message does not name $tried"
done
pass "missing page shows a message naming every path tried, and fails"

# 5. A read-only data folder: a read-only bind mount in a mount namespace of its own (root ignores
# permission bits), or the permission bits for anyone else.
readonly_run() {
  local folder=$1
  shift
  if [ "$(id -u)" -ne 0 ]; then
    start "$work/run" env XDG_DATA_HOME="$folder" "$@"
    return
  fi
  start "$work/run" env XDG_DATA_HOME="$folder" unshare -m --propagation private sh -c \
    'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" "$0" && exec "$@"' "$folder" "$@"
}
can_mount=yes
if [ "$(id -u)" -eq 0 ]; then
  unshare -m --propagation private sh -c 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" "$0"' "$work" \
    2>/dev/null || can_mount=no
fi
if [ "$can_mount" = no ]; then
  echo "skipped: a read-only data folder (root here, and no read-only bind mount can be made)"
else
  # 5a. Registered by step 1 and current: nothing to write, the device starts without a word.
  mkdir -p "$work/current/orvane"
  cp "$work/registered.txt" "$work/current/orvane/registry.txt"
  [ "$(id -u)" -eq 0 ] || chmod -R a-w "$work/current"
  err="$work/current.err"
  readonly_run "$work/current" "$bin/trovik"
  use_and_close "a current registration in a read-only folder"
  if grep -F "Failed" "$err"; then fail "a current registration in a read-only folder was reported"; fi
  pass "a current registration in a read-only data folder starts as usual"

  # 5b. Nothing registered yet: the device starts all the same and says what was not saved.
  mkdir -p "$work/unsaved/orvane"
  [ "$(id -u)" -eq 0 ] && reason="Read-only file system" || { chmod -R a-w "$work/unsaved"; reason="Permission denied"; }
  err="$work/unsaved.err"
  readonly_run "$work/unsaved" "$bin/trovik"
  wait_for_line "$err" "^trovik: Failed to register libVarnock.so: the class registry $work/unsaved/orvane/registry.txt cannot be saved: $reason" \
    $limit "$pid" || fail "no message saying what could not be saved and why"
  wid=$(find_window --name '^Orvane Keys$' $limit "$pid") || fail "no device window beside the message"
  box=""
  for _ in $(seq 1 $((limit * 10))); do
    for w in $(xdotool search --onlyvisible --classname '^trovik$' 2>/dev/null); do [ "$w" = "$wid" ] || box=$w; done
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "the message is not shown in front of the device window"
  # The message leaves the device working; it is answered first only so that it covers no key.
  for _ in $(seq 1 $limit); do
    xdotool search --onlyvisible --classname '^trovik$' 2>/dev/null | grep -qx "$box" || break
    xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
    sleep 1
  done
  use_and_close "a registration that cannot be saved"
  [ ! -e "$work/unsaved/orvane/registry.txt" ] || fail "a registry was written into the read-only folder"
  pass "in a read-only data folder the device starts and the message says what was not saved and why"
fi

# 6. SIGTERM (a desktop session's logout) closes the window as the person would: status 0, and
#    the window's place is saved as it is when the window is closed.
mkdir -p "$work/term-config"
err="$work/term.err"
start "$work/run" env XDG_CONFIG_HOME="$work/term-config" "$bin/trovik"
find_window --name '^Orvane Keys$' $limit "$pid" >/dev/null || fail "no device window before SIGTERM"
kill -TERM "$pid"
wait_for_end "$pid" $limit && status=0 || status=$?
[ "$status" -ne 124 ] || fail "SIGTERM did not end the program"
[ "$status" -eq 0 ] || fail "SIGTERM ended the program with status $status, not 0"
grep -q '^position=' "$work/term-config/orvane/trovik.conf" 2>/dev/null || fail "the window's place was not saved"
pass "SIGTERM closes the window and ends the program with status 0"
echo "$passed passed, 0 failed"
