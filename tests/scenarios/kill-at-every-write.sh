#!/usr/bin/env bash
# Kills the program at each write to its data folder in turn while a scenario buys food, and checks after
# every kill that the saved progress is whole: either from before the purchase or from after it.
# usage: kill-at-every-write.sh PROGRAM ASSETS SCENARIO
# The scenario must buy the first small orange on a fresh install (as buy_first_food.scn does).
set -euo pipefail
program=$1 assets=$2 scenario=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# LeakSanitizer cannot run under ptrace and aborts the program at exit; in a sanitizer build the traced
# runs check addresses only.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
printf 'boot\nprint prefs\n' >"$work/print.scn"

run() {  # run DATA-DIR [STRACE-ARGS...]: the scenario under strace; its exit status is not checked
  local data=$1
  shift
  # The subshell keeps bash's "Killed" notice out of the output.
  (strace -f -qq -o /dev/null "$@" "$program" --scenario "$scenario" --assets "$assets" --data-dir "$data" \
    --seed 1 >/dev/null 2>&1 || true) 2>/dev/null
}

# A whole run first, to count the writes; SQLite writes its pages with pwrite64.
mkdir "$work/count"
strace -f -qq -e trace=pwrite64 -o "$work/writes.txt" "$program" --scenario "$scenario" --assets "$assets" \
  --data-dir "$work/count" --seed 1 >/dev/null 2>&1
writes=$(grep -c pwrite64 "$work/writes.txt" || true)
if [ "$writes" -lt 2 ]; then
  echo "the scenario made $writes writes; nothing to test" >&2
  exit 1
fi

has() { grep -q -- "$2" <<<"$1"; }
failed=0 before=0 after=0
for n in $(seq 1 "$writes"); do
  data="$work/kill-$n"
  mkdir "$data"
  run "$data" -e inject=pwrite64:signal=SIGKILL:when="$n"
  state=$("$program" --scenario "$work/print.scn" --assets "$assets" --data-dir "$data" 2>/dev/null || true)
  if has "$state" '"CurFoods":"2\."' && has "$state" '"PlayerMoney":0[,}]' && has "$state" '"HaveBuyFood":1[,}]' &&
    has "$state" '"Orange1":15[,}]'; then
    after=$((after + 1))
  elif ! has "$state" '"CurFoods":"[^"]' && ! has "$state" '"PlayerMoney":[^1]' && ! has "$state" '"HaveBuyFood":[^0]' &&
    has "$state" '"Orange1":10[,}]'; then
    before=$((before + 1))
  else
    echo "killed at write $n of $writes: the store is between two states: $state" >&2
    failed=1
  fi
  rm -rf "$data"
done
echo "$writes kills: $before left the state before the purchase, $after the state after it"
if [ "$after" -eq 0 ] || [ "$before" -eq 0 ]; then
  echo "expected kills on both sides of the purchase" >&2
  failed=1
fi
exit $failed
