#!/usr/bin/env bash
# The device window's scale at the desk: trovik under a window manager on a virtual display with a
# session bus of its own. Ctrl+plus twice takes the window from 100 % to 200 %: twice the size, the
# device's screen found on a picture of the display at twice its place with the bezel whole around
# it, and typing still writes on the screen; a right click on the screen opens the window menu and
# Esc closes the menu, while Esc on the device leaves the window open; closed with the page's close
# key and started again, the window opens at 200 %. `trovik --help` and `--version` answer without
# any display, and trovik started without one says so. The device's text is read through `orvane remote`; pictures of the window at both
# scales are kept in ${TMPDIR:-/tmp} for a look.
#   trovik_scale_test.sh BUILD_BIN_DIR
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
bin=$(cd "$1" && pwd)
for tool in Xvfb openbox xdotool import dbus-run-session gdbus python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ -z "${ORVANE_SCALE_SESSION:-}" ]; then
  # Without any display: usage and version, and nothing shown.
  for request in --help --version; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/trovik" "$request" 2>&1) ||
      { echo "FAIL: trovik $request without a display ended with status $?: $out"; exit 1; }
    case "$request" in
      --help) grep -q '^usage: trovik' <<<"$out" || { echo "FAIL: trovik --help printed: $out"; exit 1; } ;;
      --version) grep -qE '^trovik [0-9]+\.[0-9]+' <<<"$out" || { echo "FAIL: trovik --version printed: $out"; exit 1; } ;;
    esac
  done
  echo "ok: trovik --help and --version answer and exit 0 without a display"
  # Started without a display: a message and status 1, not Qt's abort.
  status=0
  out=$(cd "${TMPDIR:-/tmp}" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/trovik" 2>&1) || status=$?
  [ "$status" -eq 1 ] && grep -q '^trovik: no display to show the device window on' <<<"$out" ||
    { echo "FAIL: trovik without a display ended with status $status: $out"; exit 1; }
  echo "ok: trovik without a display says so and ends with status 1"
  export ORVANE_SCALE_SESSION=1
  # A screen the window fits at 200 %.
  exec "$(dirname "$0")/virtual_display.sh" --screen 1280x1024x24 dbus-run-session -- "$0" "$@"
fi

. "$(dirname "$0")/trovik_window.sh"
desk_session trovik_scale
pictures=${TMPDIR:-/tmp}

remote() { "$bin/orvane" remote "$@"; }
has_name() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}
screen_has() { remote screen | grep -qF "$1"; }
# X, Y, WIDTH and HEIGHT of window $1, into the caller's variables.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
sized() { geometry "$1"; [ "$WIDTH" -eq "$2" ] && [ "$HEIGHT" -eq "$3" ]; }
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; }
near() { [ $(($1 - $2)) -ge -2 ] && [ $(($1 - $2)) -le 2 ]; }
visible_count() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
# Saves the display's picture of window $1 (as the X server shows it, not as the program draws it)
# to $2.
picture() {
  geometry "$1"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}
# The device's screen on picture $1 of the window at scale $2 (1 or 2): starting from the middle of
# the page's bezel (430 x 170 at 28, 15 of the window at 100 %, its corners rounded by 6), the
# rectangle whose pixels are not the bezel's dark ones, as "LEFT TOP RIGHT BOTTOM" (exclusive) and
# the colour at its middle; fails when a pixel of the bezel's ring around it is not dark.
screen_in_bezel() {
  convert "$1" -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace(): at += 1
    end = at
    while not data[end:end + 1].isspace(): end += 1
    fields.append(data[at:end]); at = end
at += 1
width, height = int(fields[1]), int(fields[2])
pixels = data[at:]
def dark(x, y):
    i = 3 * (y * width + x)
    return max(pixels[i:i + 3]) < 64
s = int(sys.argv[1])
left, top, right, bottom, corner = 28 * s, 15 * s, (28 + 430) * s, (15 + 170) * s, 6 * s
middle_x, middle_y = (left + right) // 2, (top + bottom) // 2
def edge(coords):
    for x, y in coords:
        if not dark(x, y): return x, y
    sys.exit("the bezel holds no screen")
l = edge((x, middle_y) for x in range(left, right))[0]
r = edge((x, middle_y) for x in range(right - 1, left, -1))[0] + 1
t = edge((middle_x, y) for y in range(top, bottom))[1]
b = edge((middle_x, y) for y in range(bottom - 1, top, -1))[1] + 1
for y in range(top, bottom):
    for x in range(left, right):
        inside = l <= x < r and t <= y < b
        in_corner = (x < left + corner or x >= right - corner) and (y < top + corner or y >= bottom - corner)
        if not inside and not in_corner and not dark(x, y):
            sys.exit("the bezel is not whole at (%d, %d) around the screen at %d %d %d %d" % (x, y, l, t, r, b))
i = 3 * ((t + b) // 2 * width + (l + r) // 2)
print(l, t, r, b, "%02x%02x%02x" % tuple(pixels[i:i + 3]))
' "$2"
}

openbox --sm-disable >/dev/null 2>&1 &
wait_until 10 xdotool get_num_desktops >/dev/null 2>&1 || fail "the window manager did not start"
start() {
  (cd "$work" && exec "$bin/trovik") 2>"$work/trovik.err" &
  pid=$!
  wait_until 60 has_name org.orvane.Trovik || fail "no device on the session bus: $(cat "$work/trovik.err")"
  wid=$(find_window --name '^Orvane Keys$' 60 "$pid") || fail "no device window"
  # The device's first status line: its page and control are in place.
  wait_until 60 bash -c "\"$bin/orvane\" remote screen | grep -qF 就绪" || fail "the device did not come up: $(remote screen 2>&1)"
}

# 1. At 100 %: the window's size and the device's screen in its bezel.
start
geometry "$wid"
width=$WIDTH
height=$HEIGHT
picture "$wid" "$pictures/trovik_scale_100.png"
read -r l1 t1 r1 b1 colour1 <<<"$(screen_in_bezel "$pictures/trovik_scale_100.png" 1)" || fail "at 100 %"
echo "at 100 %: window ${width}x${height} at $X,$Y, the device's screen at $l1,$t1 to $r1,$b1"
# The device's control lies over the page's element for it: 422 x 162 at 32, 19.
near "$l1" 32 && near "$t1" 19 && near "$r1" 454 && near "$b1" 181 ||
  fail "at 100 % the device's screen is at $l1,$t1 to $r1,$b1, not over its element at 32,19 to 454,181"

# 2. Ctrl+plus twice: 150 %, then 200 %, where the window is twice the size.
focus "$wid"
xdotool key ctrl+plus
wait_until 30 sized "$wid" $(((width * 3 + 1) / 2)) $(((height * 3 + 1) / 2)) ||
  fail "Ctrl+plus did not take the window to 150 % (it is ${WIDTH}x${HEIGHT})"
xdotool key ctrl+plus
wait_until 30 bash -c "eval \"\$(xdotool getwindowgeometry --shell $wid)\"; [ \$WIDTH -ne $(((width * 3 + 1) / 2)) ]" ||
  fail "the second Ctrl+plus did not change the window"
geometry "$wid"
near "$WIDTH" $((2 * width)) && near "$HEIGHT" $((2 * height)) ||
  fail "at 200 % the window is ${WIDTH}x${HEIGHT}, at 100 % it was ${width}x${height}"
echo "at 200 %: window ${WIDTH}x${HEIGHT} at $X,$Y"
pass "Ctrl+plus twice makes the window twice the size"

# The page is drawn at the new size some frames after the window grows: the screen at twice its
# place, with the bezel whole around it, once the picture shows it; the control's own screen (its
# colour), not the page's element bare.
at_twice() {
  picture "$wid" "$pictures/trovik_scale_200.png"
  read -r l2 t2 r2 b2 colour2 <<<"$(screen_in_bezel "$pictures/trovik_scale_200.png" 2 2>/dev/null)" || return 1
  near "$l2" $((2 * l1)) && near "$t2" $((2 * t1)) && near "$r2" $((2 * r1)) && near "$b2" $((2 * b1)) &&
    [ "$colour2" = "$colour1" ]
}
wait_until 30 at_twice ||
  fail "at 200 % the screen is at ${l2:-?},${t2:-?} to ${r2:-?},${b2:-?} (#${colour2:-?}), at 100 % it was at $l1,$t1 to $r1,$b1 (#$colour1): $(screen_in_bezel "$pictures/trovik_scale_200.png" 2 2>&1)"
echo "at 200 %: the device's screen at $l2,$t2 to $r2,$b2"
pass "at 200 % the device's screen is at twice its place, inside a whole bezel"

# 3. Typing at 200 %.
focus "$wid"
xdotool key o r v a n e
wait_until 30 screen_has orvane || fail "typing at 200 % did not reach the screen: $(remote screen)"
pass "typing at 200 % writes on the device's screen"

# 4. A right click on the device's screen opens the window menu; Esc closes it.
before=$(visible_count)
xdotool mousemove --window "$wid" $(((l2 + r2) / 2)) $(((t2 + b2) / 2)) click 3
wait_until 30 bash -c "[ \$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l) -gt $before ]" ||
  fail "a right click on the screen opened no menu"
import -window root "$pictures/trovik_scale_menu.png" 2>/dev/null || true
xdotool key Escape
wait_until 30 bash -c "[ \$(xdotool search --onlyvisible --name '' 2>/dev/null | wc -l) -eq $before ]" ||
  fail "Esc did not close the window menu"
pass "a right click on the device's screen opens the window menu, and Esc closes it"

# 5. Esc on the device leaves its window open: a key typed after it still reaches the screen.
focus "$wid"
xdotool key Escape x
typed_or_ended() { ! kill -0 "$pid" 2>/dev/null || screen_has orvanex; }
wait_until 30 typed_or_ended || fail "no key reached the screen after Esc: $(remote screen)"
kill -0 "$pid" 2>/dev/null || fail "Esc ended trovik"
xdotool search --onlyvisible --name '^Orvane Keys$' | grep -qx "$wid" || fail "Esc closed the device window"
pass "Esc on the device leaves its window open"

# 6. Closed with the page's close key (its place scaled too) and started again: 200 %.
geometry "$wid"
scaled_width=$WIDTH
scaled_height=$HEIGHT
for _ in $(seq 1 30); do
  # The '=' key stands at (419, 196) of the window at 100 %.
  xdotool mousemove --window "$wid" 838 392 click 1 2>/dev/null || true
  wait_for_end "$pid" 1 && status=0 || status=$?
  [ "$status" -ne 124 ] && break
done
[ "$status" -eq 0 ] || fail "the close key at 200 % did not end trovik with status 0 (status $status)"
start
wait_until 30 sized "$wid" "$scaled_width" "$scaled_height" ||
  fail "started again, the window is ${WIDTH}x${HEIGHT}, it was left at ${scaled_width}x${scaled_height}"
wait_until 30 at_twice || fail "started again at 200 %, the screen is at ${l2:-?},${t2:-?} to ${r2:-?},${b2:-?} (#${colour2:-?})"
pass "started again, the window opens at 200 %, the device's screen in its bezel"

gdbus call --session --dest org.orvane.Trovik --object-path /Device --method org.orvane.Device.Close >/dev/null
wait_for_end "$pid" 30 && status=0 || status=$?
[ "$status" -eq 0 ] || fail "trovik ended with status $status: $(cat "$work/trovik.err")"
echo "$passed passed, 0 failed"
