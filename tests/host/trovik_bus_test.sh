#!/usr/bin/env bash
# trovik driven from scripts, on a virtual display under a window manager with a session bus of its
# own: `orvane remote keys` and a `gdbus call` on SendKeys type on the running device and its screen
# reads back; `orvane remote watch` prints a line per key; a photograph opened with `orvane remote
# open` shows the face pane's result exactly as the same photograph chosen in the pane's dialog; a
# bad key and a missing file get error replies and the device keeps working; a second copy answers
# under its own name; Close ends each copy; then no device answers.
#   trovik_bus_test.sh BUILD_BIN_DIR
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
bin=$(cd "$1" && pwd)
for tool in Xvfb openbox xdotool compare dbus-run-session gdbus; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ -z "${ORVANE_BUS_SESSION:-}" ]; then
  export ORVANE_BUS_SESSION=1
  exec "$(dirname "$0")/virtual_display.sh" dbus-run-session -- "$0" "$@"
fi

. "$(dirname "$0")/trovik_window.sh"
desk_session trovik_bus

remote() { "$bin/orvane" remote "$@"; }
# A method of the device at bus name $1: call NAME METHOD ARGS...
call() { gdbus call --session --dest "$1" --object-path /Device --method "org.orvane.Device.$2" "${@:3}"; }
has_name() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}
# The device's screen, as `orvane remote screen` prints it, holds $1 (a JSON fragment).
screen_has() { remote "${@:2}" screen | grep -qF "$1"; }
lines() { wc -l <"$1"; }
# The file $1 has at least $2 lines (counted at each try, not once when waiting starts).
has_lines() { [ "$(lines "$1")" -ge "$2" ]; }

# A 160 x 120 true-colour BMP: a skin-coloured oval on blue, for the face pane.
le32() { printf -v "$1" '\\x%02x\\x%02x\\x%02x\\x%02x' $(($2 & 255)) $(($2 >> 8 & 255)) $(($2 >> 16 & 255)) $(($2 >> 24 & 255)); }
make_bmp() {
  local w=160 h=120 size a b c d e row="" pixels="" px dx dy
  le32 size $((54 + w * h * 3)); le32 a 54; le32 b 40; le32 c $w; le32 d $h; le32 e $((w * h * 3))
  for ((y = 0; y < h; y++)); do
    row=""
    for ((x = 0; x < w; x++)); do
      dx=$(((x - w / 2) * 100 / (w / 6))); dy=$(((y - h / 2) * 100 / (h * 2 / 7)))
      if ((dx * dx + dy * dy <= 10000)); then px='\x8c\xac\xe0'; else px='\xa0\x46\x28'; fi
      row+=$px
    done
    pixels+=$row
  done
  printf "BM${size}\\x00\\x00\\x00\\x00${a}${b}${c}${d}\\x01\\x00\\x18\\x00\\x00\\x00\\x00\\x00${e}" >"$1"
  printf '\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >>"$1"
  printf "$pixels" >>"$1"
}
make_bmp "$work/photo.bmp"

openbox --sm-disable >/dev/null 2>&1 &
wait_until 10 xdotool get_num_desktops >/dev/null 2>&1 || fail "the window manager did not start"

first=org.orvane.Trovik
(cd "$work" && exec "$bin/trovik") 2>"$work/trovik.err" &
pid=$!
wait_until 60 has_name "$first" || fail "no device on the session bus as $first"
wid=$(find_window --name '^Orvane Keys$' 60) || fail "no device window"

# 1. Keys from `orvane remote` and from gdbus; the screen reads back through both.
remote keys @ N I 1 || fail "orvane remote keys failed"
screen_has '"screen": "你"' || fail "the chosen character is not on the screen: $(remote screen)"
call "$first" SendKeys "['Z', 'H', 'O', 'N', 'G', '1']" >/dev/null || fail "gdbus SendKeys failed"
[ "$(call "$first" ScreenText)" = "('你中',)" ] || fail "gdbus ScreenText gave $(call "$first" ScreenText)"
pass "orvane remote keys and gdbus SendKeys type on the running device; its screen reads back"

# 2. A line per key: the state when watching starts, then one per change.
remote watch >"$work/watch.out" 2>"$work/watch.err" &
watcher=$!
wait_until 10 test -s "$work/watch.out" || fail "orvane remote watch printed nothing"
for key in '#' '@' H; do remote keys "$key" || fail "key $key"; done
wait_until 10 has_lines "$work/watch.out" 4 || fail "watch printed $(lines "$work/watch.out") lines for 3 keys"
[ "$(lines "$work/watch.out")" -eq 4 ] || fail "watch printed more than a line per key: $(cat "$work/watch.out")"
tail -n 1 "$work/watch.out" | grep -qF '"screen": "你中h"' || fail "watch's last line: $(tail -n 1 "$work/watch.out")"
pass "orvane remote watch prints a line per key"

# 3. A bad key and a missing file: error replies naming them; no key of the call is sent.
if out=$(call "$first" SendKeys "['I', 'j']" 2>&1); then fail "a bad key was taken"; fi
grep -qF "org.orvane.Device.Error.UnknownKey: unknown key 'j'" <<<"$out" || fail "bad key reply: $out"
status=0; remote keys j 2>"$work/err" || status=$?
[ "$status" -eq 2 ] && grep -qF "unknown key 'j'" "$work/err" || fail "orvane remote keys j: status $status, $(cat "$work/err")"
if out=$(call "$first" OpenPhoto "$work/missing.jpg" 2>&1); then fail "a missing file was opened"; fi
grep -qF "org.orvane.Device.Error.BadFile: $work/missing.jpg: No such file or directory" <<<"$out" || fail "missing file reply: $out"
status=0; remote open "$work/missing.jpg" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -qF "$work/missing.jpg" "$work/err" || fail "orvane remote open of a missing file: status $status, $(cat "$work/err")"
remote keys I
screen_has '"screen": "你中hi"' || fail "the device did not keep working: $(remote screen)"
pass "a bad key and a missing file get error replies, and the device keeps working"

# 4. A photograph opened from the bus shows what the pane's dialog shows for it.
detected() { screen_has '人脸检测完毕'; }
remote open "$work/photo.bmp" | grep -qF '"shown": true' || fail "orvane remote open did not show the photograph"
wait_until 30 detected || fail "the detection did not finish: $(remote screen)"
remote screenshot "$work/by_remote.png" || fail "orvane remote screenshot failed"
remote keys H  # only closes the pane
# The same photograph chosen in the face pane's dialog, typed into the dialog as a person would.
remote keys '$F' &
asking=$!
dialog=$(find_window --name '^Open' 30) || fail "the face pane's dialog did not open"
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
xdotool type --delay 5 "$work/photo.bmp"
for _ in 1 2 3; do
  xdotool key Return
  wait_until 2 bash -c "! xdotool search --onlyvisible --name '^Open' >/dev/null 2>&1" && break
done
wait_for_end "$asking" 30 || fail "the key that asked for the photograph did not come back"
wait_until 30 detected || fail "the detection did not finish after the dialog"
remote screenshot "$work/by_dialog.png"
differing=$(compare -metric AE "$work/by_remote.png" "$work/by_dialog.png" null: 2>&1 || true)
[ "$differing" = "0" ] || fail "$differing pixels differ between the photograph from the bus and from the dialog"
pass "orvane remote open shows the face pane's result as the pane's dialog does"

# 5. A second copy answers under its own name; each copy keeps its own screen.
(cd "$work" && exec "$bin/trovik") 2>"$work/trovik2.err" &
pid2=$!
second=$first.p$pid2
wait_until 60 has_name "$second" || fail "the second copy is not on the bus as $second"
remote --instance "p$pid2" keys Q
screen_has '"screen": "q"' --instance "$second" || fail "the second copy's screen: $(remote --instance "$second" screen)"
screen_has '"screen": "你中hi"' || fail "the first copy's screen changed: $(remote screen)"
pass "a second copy answers as $second"

# 6. Close ends each copy; then no device answers.
call "$second" Close >/dev/null
wait_for_end "$pid2" 30 && status=0 || status=$?
[ "$status" -eq 0 ] || fail "the second copy ended with status $status"
call "$first" Close >/dev/null
wait_for_end "$pid" 30 && status=0 || status=$?
[ "$status" -eq 0 ] || fail "the first copy ended with status $status"
wait_for_end "$watcher" 10 || fail "orvane remote watch did not end with the device"
status=0; remote screen 2>"$work/err" || status=$?
[ "$status" -eq 1 ] && grep -qF "no running device answers as org.orvane.Trovik" "$work/err" ||
  fail "with no device: status $status, $(cat "$work/err")"
pass "Close ends the program; with no device, orvane remote says so and fails"
echo "$passed passed, 0 failed"
