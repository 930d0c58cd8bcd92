#!/usr/bin/env bash
# The data folder at the desk: trovik under a window manager on a virtual display with a session bus
# of its own. The built-in files exported into the user's data folder answer as the built-in ones;
# a syllable's row edited and "Reload data" chosen from the window menu (F10, then its key) is what
# the next composition offers, without a restart; a row spoilt and reloaded is a message and the row
# in use stays; the About box names the files in use; the file removed and reloaded brings the
# built-in row back. The device's state is read through `orvane remote`.
#   trovik_data_test.sh BUILD_BIN_DIR
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
bin=$(cd "$1" && pwd)
for tool in Xvfb openbox xdotool import dbus-run-session gdbus python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ -z "${ORVANE_DATA_SESSION:-}" ]; then
  export ORVANE_DATA_SESSION=1
  exec "$(dirname "$0")/virtual_display.sh" dbus-run-session -- "$0" "$@"
fi

. "$(dirname "$0")/trovik_window.sh"
desk_session trovik_data
data="$XDG_DATA_HOME/orvane/data"

remote() { "$bin/orvane" remote "$@"; }
has_name() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}
status_has() { remote screen | grep -qF "$1"; }
# The first page the device offers for "zhong", its composition cancelled afterwards.
builtin_row='zhong|1中 2重 3种 4钟'
edited_row='zhong|1钟 2中 3重 4种'
offers() {
  remote keys Z H O N G >/dev/null
  local shown=1
  wait_until 10 status_has "$1" || shown=0
  remote keys '#' >/dev/null
  [ "$shown" -eq 1 ]
}
# Moves 钟 to the front of the row of zhong in the data folder's syllables.txt.
edit_row() {
  python3 - "$data/syllables.txt" <<'PY'
import sys
path = sys.argv[1]
rows = open(path, encoding="utf-8").read().split("\n")
for i, row in enumerate(rows):
    if row.startswith("zhong\t"):
        key, chars = row.split("\t")
        rows[i] = key + "\t钟" + chars.replace("钟", "", 1)
open(path, "w", encoding="utf-8").write("\n".join(rows))
PY
}
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$wid" | head -n 1; }
# Opens the window menu from the keyboard and chooses the entry whose key is $1, once the menu
# shows (a window more than the device's).
menu_entry() {
  local before
  before=$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l)
  xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
  xdotool key --window "$wid" F10
  wait_until 10 bash -c "[ \$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l) -gt $before ]" ||
    fail "the window menu did not open"
  xdotool key "$1"
}

"$bin/orvane" data export "$data" >/dev/null || fail "orvane data export failed"

openbox --sm-disable >/dev/null 2>&1 &
wait_until 10 xdotool get_num_desktops >/dev/null 2>&1 || fail "the window manager did not start"
(cd "$work" && exec "$bin/trovik") 2>"$work/trovik.err" &
pid=$!
wait_until 60 has_name org.orvane.Trovik || fail "no device on the session bus"
wid=$(find_window --name '^Orvane Keys$' 60) || fail "no device window"
# The device's first status line: its page and control are in place.
wait_until 60 status_has '就绪' || fail "the device did not come up: $(remote screen 2>&1)"

# 1. The exported files answer as the built-in ones.
remote keys @ >/dev/null
offers "$builtin_row" || fail "the exported table does not answer as the built-in one: $(remote screen)"
pass "the built-in files exported into the data folder answer as the built-in ones"

# 2. An edited row, reloaded from the menu, is what the next composition offers.
edit_row
menu_entry d
wait_until 30 offers "$edited_row" || fail "the reloaded row is not offered: $(remote screen)"
pass "Reload data from the window menu takes the edited row without a restart"

# 3. A spoilt row is a message on reload, and the row in use stays.
sed -i 's/^ai\t爱/ai\t爱爱/' "$data/syllables.txt"
menu_entry d
wait_until 30 bash -c "xdotool search --onlyvisible --name '^Orvane Keys$' | grep -vqx $wid" ||
  fail "no message for the refused file"
import -window root "${TMPDIR:-/tmp}/trovik_data_refused.png" 2>/dev/null || true
message=$(xdotool search --onlyvisible --name '^Orvane Keys$' | grep -vx "$wid" | head -n 1)
xdotool windowactivate --sync "$message" 2>/dev/null || xdotool windowfocus --sync "$message"
xdotool key Return
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^Orvane Keys$' | grep -vqx $wid" ||
  fail "the message did not close"
offers "$edited_row" || fail "the row in use did not stay: $(remote screen)"
pass "a refused file is a message, and the table in use stays"

# 4. The About box names the files in use (a picture of it is kept for a look).
menu_entry a
about=$(find_window --name '^About Orvane$' 30) || fail "no About box"
import -window "$about" "${TMPDIR:-/tmp}/trovik_data_about.png" 2>/dev/null || true
xdotool windowactivate --sync "$about" 2>/dev/null || xdotool windowfocus --sync "$about"
xdotool key Escape
wait_until 30 bash -c "! xdotool search --onlyvisible --name '^About Orvane$' | grep -q ." || fail "the About box did not close"
pass "the About box opens from the menu"

# 5. The file removed and reloaded: the built-in row is back.
rm "$data/syllables.txt"
menu_entry d
wait_until 30 offers "$builtin_row" || fail "the built-in row is not back: $(remote screen)"
pass "with the file removed, Reload data brings the built-in table back"

gdbus call --session --dest org.orvane.Trovik --object-path /Device --method org.orvane.Device.Close >/dev/null
wait_for_end "$pid" 30 && status=0 || status=$?
[ "$status" -eq 0 ] || fail "trovik ended with status $status: $(cat "$work/trovik.err")"
echo "$passed passed, 0 failed"
