#!/usr/bin/env bash
# Every command, option and environment variable a program's --help names is in its manual pages,
# the English one and each translation: the pages must not lag behind the commands.
#   manual_pages_test.sh PROGRAM PAGE...
# Commands are the lower-case words of the help's command lines (those starting with "usage:" or
# the program's name), options every --word, variables every NAME_WITH_UNDERSCORES; a command
# or an option counts only in bold in a page, as pages set them.
set -euo pipefail
program=$1
shift
name=$(basename "$program")
help=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C QT_QPA_PLATFORM=offscreen "$program" --help)

commands=$( (printf '%s\n' "$help" | grep -E "^ *(usage: )?$name( |$)" | sed -E -e "s/^ *(usage: )?$name//" -e "s/  .*//" |
  grep -oE "(^|[ [|])[a-z][a-z]+" | tr -d ' [|' || true) | sort -u)
options=$(printf '%s\n' "$help" | grep -oE -- '--[a-z][a-z-]*' | sort -u)
variables=$( (printf '%s\n' "$help" | grep -oE '\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\b' || true) | sort -u)
[ -n "$commands$options" ] || { echo "FAIL: $name --help names nothing"; exit 1; }

failed=0
for page in "$@"; do
  # The page's text as set: \- is a minus, font changes go, one word a line for bold markup.
  text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g' "$page")
  bold=$(printf '%s\n' "$text" | grep -E '^\.(B|BR|RB|BI|IB|TP)( |$)' | sed -E 's/^\.[A-Z]+//' | tr -d '"' |
    tr ' |[]/,' '\n\n\n\n\n\n')
  for word in $commands $options; do
    grep -qxF -- "$word" <<<"$bold" ||
      { echo "FAIL: $page does not name $word (from $name --help)"; failed=1; }
  done
  for variable in $variables; do
    grep -qwF -- "$variable" <<<"$text" ||
      { echo "FAIL: $page does not name $variable (from $name --help)"; failed=1; }
  done
done
[ "$failed" -eq 0 ] || exit 1
echo "ok: $* name every command, option and variable of $name --help:" $commands $options $variables
