#!/usr/bin/env bash
# Runs a command on a virtual X display of its own, 1024x768 at 24 bits unless --screen says
# otherwise, and returns its status.
#   virtual_display.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGUMENTS...]
# For tests that start one program after another on the display:
# - the server does not reset when its last client leaves (-noreset). A reset takes a moment, all
#   the longer on a busy machine, and a program that connects during it is refused: Qt then ends
#   it ("could not connect to display"). One in six of 300 clients started back to back was refused
#   without it, none with it;
# - the server picks a free display number itself (-displayfd) as it binds the display's socket.
#   `xvfb-run -a` takes the first number without a lock file and starts the server after: two runs
#   started together (another test run on the machine) can both start a server on that number,
#   and when the first ends, the second's programs can no longer connect.
set -euo pipefail
screen=1024x768x24
if [ "${1:-}" = --screen ]; then
  screen=$2
  shift 2
fi
numbers=$(mktemp)
log=$(mktemp)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$numbers" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$numbers" "$log"' EXIT
# The number is written, with a line end, once the server takes connections.
for _ in $(seq 1 1200); do
  [ "$(wc -l <"$numbers")" -ge 1 ] && break
  kill -0 "$server" 2>/dev/null || { echo "virtual_display: Xvfb ended:"; cat "$log"; exit 1; }
  sleep 0.1
done
display=$(head -n 1 "$numbers")
[ -n "$display" ] || { echo "virtual_display: Xvfb gave no display number"; cat "$log"; exit 1; }
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
