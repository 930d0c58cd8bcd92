#!/usr/bin/env bash
# trovik at the desk: the real program under a window manager on a virtual display, driven with
# the pointer and the keyboard. Typing on the keyboard writes on the device's screen and Enter
# leaves the window open; a photograph's preview opens the image box in front of the device, its
# readout follows the pointer, its Save As opens and cancels, Esc closes it; a refused recording
# gives a message centred on the device and the screen comes back; a second copy opens offset
# from the first and the window comes back where it was left.
#   trovik_desk_test.sh BUILD_BIN_DIR
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
bin=$1
for tool in Xvfb openbox xdotool import; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ -z "${ORVANE_DESK_DISPLAY:-}" ]; then
  export ORVANE_DESK_DISPLAY=1
  exec "$(dirname "$0")/virtual_display.sh" "$0" "$@"
fi

. "$(dirname "$0")/trovik_window.sh"
desk_session trovik_desk

# A fingerprint of the pixels of window $1 in the rectangle WxH+X+Y $2.
grab() { import -window "$1" -crop "$2" +repage rgb:- 2>/dev/null | md5sum | cut -c1-32; }
differs() { [ "$(grab "$1" "$2")" != "$3" ]; }
same() { [ "$(grab "$1" "$2")" = "$3" ]; }
# X, Y, WIDTH and HEIGHT of window $1, into the caller's variables.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }
# The visible windows named $1 other than window $2, waiting up to $3 seconds.
other_window() {
  local w
  for _ in $(seq 1 $(($3 * 10))); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$2" | head -n 1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
gone() { ! xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1"; }
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; }
# Clicks the page's key at ($2, $3) of device window $1 until a file dialog opens (the device
# ignores keys while a detection runs), then chooses file $4 in it.
open_with_key() {
  local dialog=""
  for _ in $(seq 1 10); do
    xdotool mousemove --window "$1" "$2" "$3" click 1
    dialog=$(other_window '^Open' "$1" 2) && break
  done
  [ -n "$dialog" ] || fail "no file dialog"
  focus "$dialog"
  xdotool type --delay 5 "$4"
  # A first Return may only close the name completer's list.
  for _ in 1 2 3; do
    xdotool key Return
    wait_until 2 gone "$dialog" && return 0
  done
  fail "the file dialog did not take $4"
}

# A 240 x 160 true-colour BMP (its box wide enough to show the readout), a gradient.
le32() { printf -v "$1" '\\x%02x\\x%02x\\x%02x\\x%02x' $(($2 & 255)) $(($2 >> 8 & 255)) $(($2 >> 16 & 255)) $(($2 >> 24 & 255)); }
make_bmp() {
  local w=240 h=160 size a b c d e pixels="" px
  le32 size $((54 + w * h * 3)); le32 a 54; le32 b 40; le32 c $w; le32 d $h; le32 e $((w * h * 3))
  for ((y = 0; y < h; y++)); do
    for ((x = 0; x < w; x++)); do
      printf -v px '\\x%02x\\x%02x\\x%02x' $((x & 255)) $((y & 255)) $(((x + y) / 2 & 255))
      pixels+=$px
    done
  done
  printf "BM${size}\\x00\\x00\\x00\\x00${a}${b}${c}${d}\\x01\\x00\\x18\\x00\\x00\\x00\\x00\\x00${e}" >"$1"
  printf '\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >>"$1"
  printf "$pixels" >>"$1"
}
mkdir -p "$work/files"
make_bmp "$work/files/photo.bmp"
echo "this is no recording" >"$work/files/bad.wav"

openbox --sm-disable >/dev/null 2>&1 &
wait_until 10 xdotool get_num_desktops >/dev/null 2>&1 || fail "the window manager did not start"

# Where things stand in the device window: the device's screen at (32, 19), its first line's
# text beyond the caret's first place; the face and voice keys.
line_one=120x12+44+21
face_key=(60 196)
voice_key=(140 196)
# In the face pane, the photograph's preview.
preview=(92 89)

(cd "$work" && exec "$bin/trovik") 2>"$work/trovik.err" &
pid=$!
wid=$(find_window --name '^Orvane Keys$' 60) || fail "no device window"

# 1. The keyboard: keys reach the device once its control is there; Enter starts a new line,
# which also takes the caret off the first line.
blank=$(grab "$wid" "$line_one")
focus "$wid"
typed=0
for _ in $(seq 1 100); do
  xdotool key h
  differs "$wid" "$line_one" "$blank" && { typed=1; break; }
  sleep 0.2
done
[ "$typed" -eq 1 ] || fail "typing left the device's screen blank"
xdotool key e l l o Return
sleep 0.6
kill -0 "$pid" 2>/dev/null || fail "Enter closed the device window"
text=$(grab "$wid" "$line_one")
wait_until 3 same "$wid" "$line_one" "$text" || fail "the typed line keeps changing"
pass "the keyboard types on the device's screen; Enter leaves the window open"

# 2. The image box: a photograph, its preview, the readout, Save As, Esc.
open_with_key "$wid" "${face_key[@]}" "$work/files/photo.bmp"
wait_until 10 differs "$wid" "$line_one" "$text" || fail "the face pane did not show"
box=""
for _ in $(seq 1 20); do
  xdotool mousemove --window "$wid" "${preview[@]}" click 1
  box=$(find_window --name 'Image Pitch' 1) && break
done
[ -n "$box" ] || fail "clicking the preview opened no image box"
focus "$box"
[ "$(xdotool getactivewindow)" = "$box" ] || fail "the image box is not in front"
readout=165x14+121+6
xdotool mousemove --window "$box" 15 44
sleep 0.3
first=$(grab "$box" "$readout")
xdotool mousemove --window "$box" 50 70
wait_until 5 differs "$box" "$readout" "$first" || fail "the readout does not follow the pointer"
xdotool mousemove --window "$box" 85 12 click 1
saving=$(other_window '^Save As' "$wid" 10) || fail "Save As opened no dialog"
focus "$saving"
xdotool key Escape
wait_until 5 gone "$saving" || fail "the Save As dialog did not cancel"
gone "$box" && fail "cancelling Save As closed the box"
focus "$box"
xdotool key Escape
wait_until 5 gone "$box" || fail "Esc did not close the image box"
kill -0 "$pid" 2>/dev/null || fail "Esc in the box closed the device"
pass "the image box takes the pointer, Save As and Esc, in front of the device"

# 3. A refused recording: a message centred on the device, titled as it is; then the screen.
focus "$wid"
open_with_key "$wid" "${voice_key[@]}" "$work/files/bad.wav"
message=$(other_window '^Orvane Keys$' "$wid" 10) || fail "no message for a bad recording"
geometry "$wid"; dx=$((X + WIDTH / 2)); dy=$((Y + HEIGHT / 2))
geometry "$message"; mx=$((X + WIDTH / 2)); my=$((Y + HEIGHT / 2))
[ $(((mx - dx) * (mx - dx) + (my - dy) * (my - dy))) -le 2500 ] ||
  fail "the message is centred at $mx,$my, the device at $dx,$dy"
focus "$message"
xdotool key Return
wait_until 5 gone "$message" || fail "the message did not close"
wait_until 5 same "$wid" "$line_one" "$text" || fail "the screen did not come back after the refusal"
pass "a refused recording's message is centred on the device, and the screen comes back"

# 4. A second copy opens offset from the first; the window opens where it was left.
geometry "$wid"; x1=$X; y1=$Y
(cd "$work" && exec "$bin/trovik") 2>/dev/null &
pid2=$!
wid2=$(other_window '^Orvane Keys$' "$wid" 60) || fail "no second device window"
geometry "$wid2"
[ "$X,$Y" = "$((x1 + 32)),$((y1 + 32))" ] || fail "the second copy opened at $X,$Y, the first is at $x1,$y1"
close_with_key "$wid2" "$pid2" 30 || fail "the second copy did not close"
xdotool windowmove --sync "$wid" 100 80
close_with_key "$wid" "$pid" 30 || fail "the device window did not close"
(cd "$work" && exec "$bin/trovik") 2>/dev/null &
pid=$!
wid=$(find_window --name '^Orvane Keys$' 60) || fail "no device window on the second start"
geometry "$wid"
[ "$X,$Y" = "100,80" ] || fail "the window opened at $X,$Y, it was left at 100,80"
close_with_key "$wid" "$pid" 30 || fail "the device window did not close"
pass "a second copy opens offset; the window opens where it was left"
echo "$passed passed, 0 failed"
