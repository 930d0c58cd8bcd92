#!/usr/bin/env bash
# trovik meets the device only through the control library it loads: the program itself carries
# no pane, no face engine, no device control and no image decoder, and needs no libjpeg or OpenCV
# of its own (the browser engine's own libjpeg is the engine's). The control library, checked the
# same way, carries them all: the check can tell.
#   trovik_links_test.sh BUILD_BIN_DIR
# Exits 77 (skipped) when nm or readelf is missing.
set -euo pipefail
bin=$1
for tool in nm readelf; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
fail() { echo "FAIL: $*"; exit 1; }

# What the device is made of: its classes and the JPEG decoder's functions.
device_symbols='orvane::(CFaceDetPane|CVoicePane|CImgShowBox|FaceEngine|COrvaneCtrl|CScreen)::|(^| )jpeg_[a-z_]+($|@)'
device_libraries='^(libjpeg|libopencv|libVarnock)'

carried() { nm -C "$1" 2>/dev/null | grep -cE "$device_symbols" || true; }
needs() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -E "$device_libraries" || true; }

[ "$(carried "$bin/libVarnock.so")" -gt 0 ] || fail "the check finds no device symbols even in libVarnock.so"
[ -n "$(needs "$bin/libVarnock.so")" ] || fail "the check finds no device library even for libVarnock.so"

found=$(carried "$bin/trovik")
[ "$found" -eq 0 ] || { nm -C "$bin/trovik" | grep -E "$device_symbols" | head; fail "trovik carries $found symbols of the device"; }
libraries=$(needs "$bin/trovik")
[ -z "$libraries" ] || fail "trovik links $libraries itself"
echo "ok: trovik carries no pane, face engine, device control or JPEG decoder, and links no libjpeg or OpenCV"
