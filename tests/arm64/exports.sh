#!/usr/bin/env bash
# exports.sh NM LIBRARY NAME...: passes when the shared library defines exactly these dynamic
# symbols, no more and no fewer.
set -uo pipefail
nm="$1" library="$2"
shift 2
actual="$("$nm" -D --defined-only "$library" | awk '{ print $NF }' | sort)" || exit 1
expected="$(printf '%s\n' "$@" | sort)"
if [ "$actual" != "$expected" ]; then
  echo "$library exports (> missing, < unexpected):"
  diff <(echo "$actual") <(echo "$expected")
  exit 1
fi
echo "$library exports exactly the $# symbols"
