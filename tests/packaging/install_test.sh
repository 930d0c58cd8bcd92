#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs from another folder,
# with no help from the environment: the installed trovik must find its library and its page.
#   install_test.sh BUILD_DIR LIBRARY_FOLDER DATADIR MANDIR   (the last three relative to the prefix)
set -euo pipefail
build=$1
libdir=$2
datadir=$3
mandir=$4
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
prefix="$work/prefix"
export XDG_DATA_HOME="$work/data"
unset ORVANE_VERBOSE LD_LIBRARY_PATH
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
. "$(dirname "$0")/../host/trovik_window.sh"

fail() { echo "FAIL: $*"; exit 1; }
passed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install failed"; }

# 1. Every file in its place.
for file in bin/trovik bin/orvane "$libdir/libVarnock.so" "$libdir/liborvane_cascade.so" "$libdir/liborvane_screenshot.so" "$datadir/orvane/htmls/main.htm" \
    "$datadir/applications/trovik.desktop" \
    "$datadir/icons/hicolor/scalable/apps/trovik.svg" "$datadir/dbus-1/interfaces/org.orvane.Device.xml" \
    "$mandir/man1/trovik.1.gz" "$mandir/man1/orvane.1.gz" \
    "$mandir/zh_CN/man1/trovik.1.gz" "$mandir/zh_CN/man1/orvane.1.gz" \
    "$datadir/orvane/translations/orvane_zh_CN.qm" "$datadir/orvane/translations/trovik_zh_CN.qm"; do
  [ -f "$prefix/$file" ] || fail "$file not installed"
done
[ -x "$prefix/bin/trovik" ] && [ -x "$prefix/bin/orvane" ] || fail "programs not executable"
grep -qx 'Exec=trovik' "$prefix/$datadir/applications/trovik.desktop" || fail "desktop entry does not start trovik"
grep -qx 'Icon=trovik' "$prefix/$datadir/applications/trovik.desktop" || fail "desktop entry has not the icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/$datadir/applications/trovik.desktop" || fail "desktop entry not valid"
fi
if command -v readelf >/dev/null; then
  readelf -d "$prefix/bin/trovik" | grep -qF "[\$ORIGIN/../$libdir]" || fail "trovik's run path is not \$ORIGIN/../$libdir"
fi
for command in keys detect recognize remote; do
  zcat "$prefix/$mandir/man1/orvane.1.gz" | grep -q "^\.B.* $command" || fail "orvane.1 does not describe $command"
done
pass "programs, library, page, desktop entry, icon, bus interface, manual pages and translations installed"
# The installed trovik finds its installed translation (nothing lies beside it).
out=$(cd "$work" && LANGUAGE=zh_CN LC_ALL=C.UTF-8 "$prefix/bin/trovik" --help) || fail "trovik --help failed"
case "$out" in '用法：trovik'*) ;; *) fail "the installed trovik --help under LANGUAGE=zh_CN printed: $out" ;; esac
pass "installed trovik reads its installed Chinese translation"

# 2. The installed command-line tool, from another folder.
mkdir -p "$work/elsewhere"
out=$(cd "$work/elsewhere" && "$prefix/bin/orvane" keys H I)
[ "$out" = '{"key": "I", "screen": "hi", "status": "　英文小写: <就绪>", "closed": false}' ] || fail "orvane keys H I printed: $out"
pass "installed orvane keys H I"
# The installed tool finds its installed translation.
out=$(cd "$work/elsewhere" && env -u LC_ALL -u LC_MESSAGES LANGUAGE=zh_CN "$prefix/bin/orvane" --help)
case "$out" in *'用法：orvane COMMAND'*) ;; *) fail "installed orvane --help is not in Chinese under LANGUAGE=zh_CN: $out" ;; esac
pass "installed orvane in Chinese"

# The reference detector's module is loaded from the installed library folder, on demand.
portrait="$(cd "$(dirname "$0")/.." && pwd)/reference/data/portrait.bmp"
if [ -f /usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml ]; then
  out=$(cd "$work/elsewhere" && "$prefix/bin/orvane" detect --reference "$portrait" 2>&1) ||
    fail "orvane detect --reference failed: $out"
  case "$out" in *'"reference":[{'*) ;; *) fail "orvane detect --reference printed: $out" ;; esac
  pass "installed orvane detect --reference"
fi

# 3. The installed trovik from another folder: its own library and page, the device working.
(cd "$work/elsewhere" && exec "$prefix/bin/trovik" --verbose) 2>"$work/trovik.err" &
pid=$!
wid=$(find_window --name '^Orvane Keys$' 60) || { cat "$work/trovik.err"; fail "no device window"; }
close_with_key "$wid" "$pid" 60 && status=0 || status=$?
[ "$status" -eq 0 ] || { cat "$work/trovik.err"; fail "the installed device did not work (status $status)"; }
grep -qF "trovik: control library $prefix/$libdir/libVarnock.so" "$work/trovik.err" || fail "not the installed library"
grep -qF "trovik: device page $prefix/$datadir/orvane/htmls/main.htm" "$work/trovik.err" || fail "not the installed page"
pass "installed trovik shows the installed page with the installed library"
echo "$passed passed, 0 failed"
