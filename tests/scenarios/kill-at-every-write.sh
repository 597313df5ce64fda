#!/usr/bin/env bash
# Kills the program at each write to its data folder in turn while a scenario runs, and checks after every
# kill that the saved progress is whole: either the state from before the scenario's writes or the state
# after them, never a mix, and never a store the game has to move aside.
# usage: kill-at-every-write.sh PROGRAM ASSETS SCENARIO BEFORE AFTER [SETUP]
# BEFORE and AFTER are scenarios that boot the game on what a kill left and expect one state each
# (tests/crash/states/, tests/crash/money/); exactly one of them must pass after every kill. SETUP, if given,
# runs first, whole and unkilled, on each data folder the scenario then plays on (to start from a save that
# is not fresh).
# Each kill's store is first read as the kill left it, before any game opens it: it must pass SQLite's
# integrity check and hold only values the game writes (tests/crash/check-store.py).
# KILL_TEST_DAMAGE=N overwrites the store of kill N with random bytes before the checks, to show that they
# fail on a damaged store (the harness has a test of its own that does this).
set -euo pipefail
program=$1 assets=$2 scenario=$3 before_scn=$4 after_scn=$5 setup=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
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

traced() {  # traced DATA-DIR [STRACE-ARGS...]: the scenario under strace; its exit status is not checked
  local data=$1
  shift
  # The subshell keeps bash's "Killed" notice out of the output.
  (strace -f -qq -o /dev/null "$@" "$program" --scenario "$scenario" --assets "$assets" --data-dir "$data" \
    --seed 1 >/dev/null 2>&1 || true) 2>/dev/null
}

moved_aside() { compgen -G "$1/prefs.db.corrupt-*" >/dev/null; }
said() { grep -v '^\[Info\]' "$work/said" | tr '\n' ' ' || true; }  # the last run's messages on one line

# matches DATA-DIR STATE-SCENARIO: the game boots on a copy of the folder and finds the state there; what it
# said is left in $work/said. A store the game moves aside never matches.
matches() {
  rm -rf "$work/copy"
  cp -a "$1" "$work/copy"
  if ! "$program" --scenario "$2" --assets "$assets" --data-dir "$work/copy" --seed 1 >/dev/null 2>"$work/said"; then
    return 1
  fi
  if moved_aside "$work/copy"; then
    echo "the game found the store damaged and moved it aside" >"$work/said"
    return 1
  fi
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
if ! matches "$work/count" "$after_scn"; then
  echo "the whole run does not leave the state after the scenario's writes: $(said)" >&2
  exit 1
fi

failed=0 before=0 after=0
for n in $(seq 1 "$writes"); do
  data="$work/kill-$n"
  prepare "$data"
  traced "$data" -e inject=pwrite64:signal=SIGKILL:when="$n"
  where="killed at write $n of $writes"
  if [ "$n" = "${KILL_TEST_DAMAGE:-}" ]; then head -c 16384 /dev/urandom >"$data/prefs.db"; fi
  if moved_aside "$data"; then
    echo "$where: the killed run found the store damaged and moved it aside" >&2
    failed=1
  fi
  # The file itself, read on a copy so that the game below meets exactly what the kill left.
  rm -rf "$work/raw"
  cp -a "$data" "$work/raw"
  if ! "${PYTHON:-python3}" "$here/../crash/check-store.py" "$work/raw/prefs.db" "$work/raw/state.json" \
    2>"$work/said"; then
    echo "$where: the store as the kill left it fails its check: $(said)" >&2
    failed=1
  fi
  if matches "$data" "$before_scn"; then
    before=$((before + 1))
    if matches "$data" "$after_scn"; then
      echo "$where: the state matches both $before_scn and $after_scn; they do not tell the states apart" >&2
      failed=1
    fi
  else
    said_before=$(said)
    if matches "$data" "$after_scn"; then
      after=$((after + 1))
    else
      echo "$where: the store is in neither state: before: $said_before; after: $(said)" >&2
      failed=1
    fi
  fi
  rm -rf "$data"
done
echo "$(basename "$scenario" .scn): $writes kills: $before left the state before the scenario's writes, $after the state after them"
if [ "$after" -eq 0 ] || [ "$before" -eq 0 ]; then
  echo "expected kills on both sides of the writes" >&2
  failed=1
fi
[ "$failed" -eq 0 ] || echo "FAILED" >&2
exit $failed
