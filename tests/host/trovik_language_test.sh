#!/usr/bin/env bash
# trovik in the session's language, at the desk: under a window manager on a virtual display with a
# session bus of its own, started once in English and once with LANGUAGE=zh_CN. In Chinese the
# About box is titled 关于 Orvane, the title says 正在录制按键到 … while keys are recorded, and the
# window menu and a host message (a refused data file on Reload data) are drawn differently from
# the English ones; the device's own screen and status line read the same in both. `--help` reads
# Chinese too. Pictures of the menus, the About boxes and the messages are kept in ${TMPDIR:-/tmp}
# (trovik_language_<language>_*.png) for a look.
#   trovik_language_test.sh BUILD_BIN_DIR
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
bin=$(cd "$1" && pwd)
for tool in Xvfb openbox xdotool import compare dbus-run-session gdbus; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ -z "${ORVANE_LANGUAGE_SESSION:-}" ]; then
  export ORVANE_LANGUAGE_SESSION=1
  exec "$(dirname "$0")/virtual_display.sh" dbus-run-session -- "$0" "$@"
fi

. "$(dirname "$0")/trovik_window.sh"
desk_session trovik_language
pictures="${TMPDIR:-/tmp}"
data="$XDG_DATA_HOME/orvane/data"
# A session in the C locale, as the tests' is, only in UTF-8: xdotool reads the windows' names
# through the locale. Only LANGUAGE chooses the language.
export LC_ALL=C.UTF-8
unset LANGUAGE LC_MESSAGES LANG

remote() { "$bin/orvane" remote "$@"; }
has_name() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner "$1" | grep -q true
}
status_has() { remote screen | grep -qF "$1"; }
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }
# The window shown since the list $1 was taken, waiting up to 30 s.
new_window() {
  local w
  for _ in $(seq 1 300); do
    w=$(comm -13 <(echo "$1") <(visible_windows) | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; }
# Opens the window menu from the keyboard (F10) and prints the menu's window.
open_menu() {
  local before
  before=$(visible_windows)
  focus "$wid"
  xdotool key --window "$wid" F10
  new_window "$before"
}
# Waits until window $1 is gone.
gone() { wait_until 30 bash -c "! xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx $1"; }
# Two pictures differ in size or in more than a few pixels.
differ() {
  local pixels
  pixels=$(compare -metric AE "$1" "$2" null: 2>&1) && return 1
  case "$pixels" in *[!0-9]*) return 0 ;; esac
  [ "$pixels" -gt 100 ]
}

# Without a display: the help in each language.
LANGUAGE=zh_CN "$bin/trovik" --help | grep -q '^用法：trovik' || fail "trovik --help is not Chinese under LANGUAGE=zh_CN"
"$bin/trovik" --help | grep -q '^usage: trovik' || fail "trovik --help is not English in the C locale"
pass "trovik --help follows LANGUAGE"

openbox --sm-disable >/dev/null 2>&1 &
wait_until 10 xdotool get_num_desktops >/dev/null 2>&1 || fail "the window manager did not start"

for language in en zh_CN; do
  if [ "$language" = zh_CN ]; then
    export LANGUAGE=zh_CN
    about_title='关于 Orvane'
    recording_title='Orvane Keys – 正在录制按键到 keys_zh_CN.keys'
  else
    unset LANGUAGE
    about_title='About Orvane'
    recording_title='Orvane Keys – recording keys to keys_en.keys'
  fi
  shot="$pictures/trovik_language_$language"
  rm -rf "$data"
  "$bin/orvane" data export "$data" >/dev/null || fail "orvane data export failed"

  (cd "$work" && exec "$bin/trovik") 2>"$work/trovik_$language.err" &
  pid=$!
  wait_until 60 has_name org.orvane.Trovik || fail "$language: no device on the session bus"
  # The device window's title is the device's own, in every language.
  wid=$(find_window --name '^Orvane Keys$' 60 "$pid") || fail "$language: no device window"
  wait_until 60 status_has '就绪' || fail "$language: the device did not come up: $(remote screen 2>&1)"
  remote screen >"$work/screen_$language.txt"

  # The window menu.
  menu=$(open_menu) || fail "$language: the window menu did not open"
  sleep 0.5  # the menu's fade-in, if the style has one: the picture is of the drawn menu
  import -window "$menu" "${shot}_menu.png" || fail "$language: no picture of the menu"
  xdotool key Escape
  gone "$menu" || fail "$language: the menu did not close"

  # The About box, by its title.
  menu=$(open_menu) || fail "$language: the window menu did not open"
  xdotool key a
  about=$(find_window --name "^$about_title\$" 30 "$pid") || fail "$language: no About box titled '$about_title'"
  import -window "$about" "${shot}_about.png" || true
  focus "$about"
  xdotool key Escape
  gone "$about" || fail "$language: the About box did not close"

  # A host message: a spoilt row refused on Reload data.
  sed -i 's/^ai\t爱/ai\t爱爱/' "$data/syllables.txt"
  before=$(visible_windows)
  menu=$(open_menu) || fail "$language: the window menu did not open"
  xdotool key d
  gone "$menu" || fail "$language: the menu did not close"
  message=$(new_window "$before") || fail "$language: no message for the refused file"
  sleep 0.5
  import -window "$message" "${shot}_message.png" || fail "$language: no picture of the message"
  focus "$message"
  xdotool key Return
  gone "$message" || fail "$language: the message did not close"

  # Recording keys: the window's title says so, in the session's language.
  before=$(visible_windows)
  menu=$(open_menu) || fail "$language: the window menu did not open"
  xdotool key r
  gone "$menu" || fail "$language: the menu did not close"
  chooser=$(new_window "$before") || fail "$language: no file dialog for the recording"
  focus "$chooser"
  xdotool type --delay 20 "$work/keys_$language.keys"
  xdotool key Return
  wait_until 30 bash -c "xdotool getwindowname $wid | grep -qxF '$recording_title'" ||
    fail "$language: the title is '$(xdotool getwindowname "$wid")', not '$recording_title'"
  [ -f "$work/keys_$language.keys" ] || fail "$language: the key script was not made"

  gdbus call --session --dest org.orvane.Trovik --object-path /Device --method org.orvane.Device.Close >/dev/null
  wait_for_end "$pid" 30 && status=0 || status=$?
  [ "$status" -eq 0 ] || fail "$language: trovik ended with status $status: $(cat "$work/trovik_$language.err")"
  pass "$language: About box '$about_title', title '$recording_title'"
done

cmp -s "$work/screen_en.txt" "$work/screen_zh_CN.txt" ||
  fail "the device's screen differs between the languages: $(diff "$work/screen_en.txt" "$work/screen_zh_CN.txt")"
pass "the device's own screen and status line read the same in both languages"
for picture in menu message; do
  differ "$pictures/trovik_language_en_$picture.png" "$pictures/trovik_language_zh_CN_$picture.png" ||
    fail "the $picture reads the same in Chinese as in English"
done
pass "the window menu and the host's message are drawn differently in Chinese"
echo "$passed passed, 0 failed"
