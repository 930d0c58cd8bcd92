#!/usr/bin/env bash
# The Debian package names the packages whose files the programs read at run time: the one that
# ships the reference detector's cascade is among its Depends or Recommends, and the message for a
# missing cascade names that package.
#   package_relations_test.sh BUILD_DIR SOURCE_DIR
# Exits 77 (skipped) where dpkg does not know the cascade's file.
set -euo pipefail
build=$1
source=$2
cascade=$(sed -n 's/.*kDebianCascade\[\] = "\([^"]*\)".*/\1/p' "$source/reference/reference_faces.cpp")
[ -n "$cascade" ] || { echo "FAIL: no cascade path in reference/reference_faces.cpp"; exit 1; }
owner=$(dpkg -S "$cascade" 2>/dev/null | cut -d: -f1) || true
[ -n "$owner" ] || { echo "skipped: dpkg does not know $cascade"; exit 77; }
relations=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_\(DEPENDS\|RECOMMENDS\) "\(.*\)")$/\2/p' "$build/CPackConfig.cmake" | tr ',' '\n' |
  sed 's/^ *//; s/ .*//')
grep -qx "$owner" <<<"$relations" || { echo "FAIL: the package neither depends on nor recommends $owner ($cascade)"; exit 1; }
grep -q "Debian package $owner" "$source/reference/reference_faces.cpp" ||
  { echo "FAIL: the missing-cascade message does not name $owner"; exit 1; }
echo "ok: $owner, which ships $cascade, is among the package's relations and named by the message"
