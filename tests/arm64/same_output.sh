#!/usr/bin/env bash
# same_output.sh WORK NATIVE_PROGRAM CROSS_PROGRAM EMULATOR... -- ARGS...
# Runs one command with this machine's build of a program and with the cross build's under its
# emulator, and passes when both end with the same status and print byte for byte the same
# standard output. "{save}" in ARGS stands for a fresh save folder of each run's own.
set -uo pipefail
work="$1" native="$2" cross="$3"
shift 3
emulator=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do emulator+=("$1"); shift; done
[ $# -gt 0 ] && shift

# run SIDE PROGRAM...: the program (with its emulator) and ARGS, output in WORK/SIDE.*
run() {
  local side="$1"
  shift
  local save="$work/$side-save" args=()
  rm -rf "$save" && mkdir -p "$save"
  for arg in "${script_args[@]+"${script_args[@]}"}"; do args+=("${arg//\{save\}/$save}"); done
  local status=0
  "$@" ${args[@]+"${args[@]}"} >"$work/$side.out" 2>"$work/$side.err" || status=$?
  echo "$status"
}

script_args=("$@")
mkdir -p "$work"
native_status="$(run native "$native")"
cross_status="$(run cross ${emulator[@]+"${emulator[@]}"} "$cross")"
echo "native: $native_status, $(wc -l <"$work/native.out") lines; arm64: $cross_status, $(wc -l <"$work/cross.out") lines"
if [ "$native_status" != "$cross_status" ]; then
  echo "the two builds ended differently; the arm64 run's errors:"
  tail -n 20 "$work/cross.err"
  exit 1
fi
if ! cmp -s "$work/native.out" "$work/cross.out"; then
  echo "the two builds printed different output (native first):"
  diff "$work/native.out" "$work/cross.out" | head -n 40
  exit 1
fi
[ -s "$work/native.out" ] || { echo "neither build printed anything"; exit 1; }
