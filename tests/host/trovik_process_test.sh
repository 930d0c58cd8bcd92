#!/usr/bin/env bash
# trovik as a user runs it, on a virtual display: the '=' key of the page ends the program with
# status 0; the page is found in the current folder or beside the program; without its control
# library or its page the program shows a message, no device window, and fails; SIGTERM closes the
# window and ends it with status 0.
#   trovik_process_test.sh BUILD_BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$1
src=$2
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
unset ORVANE_VERBOSE
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
. "$(dirname "$0")/trovik_window.sh"

fail() { echo "FAIL: $*"; exit 1; }
passed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }

# 1. The device window from a folder holding the page; '=' closes it; the engine keeps quiet.
mkdir -p "$work/run"
cp -r "$src/htmls" "$work/run/"
(cd "$work/run" && exec "$bin/trovik") 2>"$work/quiet.err" &
pid=$!
wid=$(find_window --name '^Orvane Keys$' 60) || fail "no device window"
close_with_key "$wid" "$pid" 60 && status=0 || status=$?
[ "$status" -eq 0 ] || fail "'=' did not end the program with status 0 (status $status)"
if grep -E 'qt\.webenginecontext|Init Parameters|^js:' "$work/quiet.err"; then fail "engine notices on the terminal"; fi
pass "'=' ends the program with status 0, and the engine's notices stay off the terminal"

# 2. Started from a folder without the page: the page built beside the program is shown.
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && exec "$bin/trovik" --verbose) 2>"$work/verbose.err" &
pid=$!
wid=$(find_window --name '^Orvane Keys$' 60) || fail "no device window from another folder"
close_with_key "$wid" "$pid" 60 && status=0 || status=$?
[ "$status" -eq 0 ] || fail "the page beside the program did not work (status $status)"
page=$(cd "$bin/.." && pwd)/htmls/main.htm
grep -qF "trovik: device page $page" "$work/verbose.err" || fail "--verbose did not name $page"
pass "from another folder the page beside the program is shown"

# 3. No control library beside the program: a message, no device window, a failure status.
mkdir -p "$work/alone"
cp "$bin/trovik" "$work/alone/"
(cd "$work/run" && exec env LD_LIBRARY_PATH= "$work/alone/trovik") 2>/dev/null &
pid=$!
box=$(find_window --classname '^trovik$' 30) || fail "no message shown"
sleep 1
if find_window --name '^Orvane Keys$' 1 >/dev/null; then fail "device window shown"; fi
xdotool windowfocus --sync "$box" key Return
wait_for_end "$pid" 5 && status=0 || status=$?
[ "$status" -ne 124 ] || fail "message did not end the program"
[ "$status" -ne 0 ] || fail "missing library reported as success"
pass "missing library shows a message, no window, and fails"

# 4. The page nowhere: a message naming every place looked at, no device window, a failure status.
mkdir -p "$work/nopage/bin" "$work/empty"
cp "$bin/trovik" "$bin/libVarnock.so" "$work/nopage/bin/"
(cd "$work/empty" && exec env LD_LIBRARY_PATH= "$work/nopage/bin/trovik") 2>"$work/nopage.err" &
pid=$!
box=$(find_window --classname '^trovik$' 30) || fail "no message shown for a missing page"
sleep 1
if find_window --name '^Orvane Keys$' 1 >/dev/null; then fail "device window shown without a page"; fi
xdotool windowfocus --sync "$box" key Return
wait_for_end "$pid" 5 && status=0 || status=$?
[ "$status" -ne 124 ] || fail "message did not end the program"
[ "$status" -ne 0 ] || fail "missing page reported as success"
for tried in "$work/empty/htmls/main.htm" "$work/nopage/htmls/main.htm" "$work/nopage/share/orvane/htmls/main.htm"; do
  grep -qF "$tried" "$work/nopage.err" || { cat "$work/nopage.err"; fail "message does not name $tried"; }
done
pass "missing page shows a message naming every path tried, and fails"
# 5. SIGTERM (a desktop session's logout) closes the window as the person would: status 0, and
#    the window's place is saved as it is when the window is closed.
mkdir -p "$work/term-config"
(cd "$work/run" && exec env XDG_CONFIG_HOME="$work/term-config" "$bin/trovik") 2>/dev/null &
pid=$!
find_window --name '^Orvane Keys$' 60 >/dev/null || fail "no device window before SIGTERM"
kill -TERM "$pid"
wait_for_end "$pid" 30 && status=0 || status=$?
[ "$status" -ne 124 ] || fail "SIGTERM did not end the program"
[ "$status" -eq 0 ] || fail "SIGTERM ended the program with status $status, not 0"
grep -q '^position=' "$work/term-config/orvane/trovik.conf" 2>/dev/null || fail "the window's place was not saved"
pass "SIGTERM closes the window and ends the program with status 0"
echo "$passed passed, 0 failed"
