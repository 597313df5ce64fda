#!/usr/bin/env bash
# Kills the program at each write to its data folder in turn while a scenario takes one action that
# changes the saved progress (a purchase, a payout, a reward), and checks after every kill that the save
# is whole: either the state from before the action or the state after it, never one between.
# usage: kill-at-every-write.sh PROGRAM ASSETS SCENARIO BEFORE AFTER [SETUP]
# BEFORE and AFTER are scenarios that pass on the saved state from before the action and from after it
# (each boots the game on a copy of the killed run's data folder). SETUP, if given, runs first, whole and
# unkilled, on the data folder the scenario then plays on (to start from a save that is not fresh).
set -euo pipefail
program=$1 assets=$2 scenario=$3 before_check=$4 after_check=$5 setup=${6:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# LeakSanitizer cannot run under ptrace and aborts the program at exit; in a sanitizer build the traced
# runs check addresses only.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

prepare() {  # prepare DATA-DIR: an empty data folder, set up when the test has a SETUP scenario
  mkdir "$1"
  if [ -n "$setup" ]; then
    "$program" --scenario "$setup" --assets "$assets" --data-dir "$1" --seed 1 >/dev/null 2>&1 ||
      { echo "the setup scenario $setup failed" >&2; exit 1; }
  fi
}

run() {  # run DATA-DIR [STRACE-ARGS...]: the scenario under strace; its exit status is not checked
  local data=$1
  shift
  # The subshell keeps bash's "Killed" notice out of the output.
  (strace -f -qq -o /dev/null "$@" "$program" --scenario "$scenario" --assets "$assets" --data-dir "$data" \
    --seed 1 >/dev/null 2>&1 || true) 2>/dev/null
}

passes() {  # passes CHECK DATA-DIR: the check scenario passes on a copy of the data folder, as saved
  rm -rf "$work/check"
  cp -r "$2" "$work/check"
  "$program" --scenario "$1" --assets "$assets" --data-dir "$work/check" --seed 1 >"$work/check.out" 2>&1 &&
    # A store the game had to move aside starts from the defaults, which look like a fresh install.
    ! grep -q "cannot be read as a database" "$work/check.out"
}

# A whole run first, to count the writes; SQLite writes its pages with pwrite64.
prepare "$work/count"
strace -f -qq -e trace=pwrite64 -o "$work/writes.txt" "$program" --scenario "$scenario" --assets "$assets" \
  --data-dir "$work/count" --seed 1 >/dev/null 2>&1
writes=$(grep -c pwrite64 "$work/writes.txt" || true)
if [ "$writes" -lt 2 ]; then
  echo "the scenario made $writes writes; nothing to test" >&2
  exit 1
fi
if ! passes "$after_check" "$work/count"; then
  echo "the whole run does not leave the state after the action:" >&2
  cat "$work/check.out" >&2
  exit 1
fi

failed=0 before=0 after=0
for n in $(seq 1 "$writes"); do
  data="$work/kill-$n"
  prepare "$data"
  run "$data" -e inject=pwrite64:signal=SIGKILL:when="$n"
  if passes "$after_check" "$data"; then
    after=$((after + 1))
  elif passes "$before_check" "$data"; then
    before=$((before + 1))
  else
    echo "killed at write $n of $writes: the save is neither from before the action nor from after it:" >&2
    cat "$work/check.out" >&2
    failed=1
  fi
  rm -rf "$data"
done
echo "$(basename "$scenario" .scn): $writes kills: $before left the state before the action, $after the state after it"
if [ "$after" -eq 0 ] || [ "$before" -eq 0 ]; then
  echo "expected kills on both sides of the action" >&2
  failed=1
fi
exit $failed
