#!/usr/bin/env bash
# Kills the program with SIGKILL at a random moment of play, KILLS times on one data folder (a run that
# ends before its moment counts as a run, not a kill, and another run follows), and checks after every
# run that the saved progress is sound: the database passes its integrity check and every
# value is one the game writes (known keys, the right kinds, no negative money, a level and prices that
# never go back).
# usage: kill-at-random.sh PROGRAM ASSETS KILLS [SEED]
set -euo pipefail
program=$1 assets=$2 kills=$3 seed=${4:-$RANDOM}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
RANDOM=$seed

# One whole run times the scenario, so kills fall anywhere from start-up to the last write.
start=$(date +%s%N)
"$program" --scenario "$here/play.scn" --assets "$assets" --data-dir "$data" --seed 1 >/dev/null 2>&1
span_us=$(( ($(date +%s%N) - start) / 1000 ))

failed=0 killed=0 finished=0 n=0
while [ "$killed" -lt "$kills" ]; do
  n=$((n + 1))
  if [ "$n" -gt $((kills * 10)) ]; then
    echo "only $killed of $n runs were still running at their moment: the timing run was too short" >&2
    failed=1
    break
  fi
  delay_us=$(( (RANDOM * 32768 + RANDOM) % (span_us + 1) ))
  "$program" --scenario "$here/play.scn" --assets "$assets" --data-dir "$data" --seed "$n" >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
  if kill -KILL "$pid" 2>/dev/null; then killed=$((killed + 1)); else finished=$((finished + 1)); fi
  wait "$pid" 2>/dev/null || true
  # The game moves a store it cannot read aside; one such file means a kill damaged it.
  if compgen -G "$data/prefs.db.corrupt-*" >/dev/null; then
    echo "kill $n (after ${delay_us} us, seed $seed): the game found the store damaged and moved it aside" >&2
    failed=1
    break
  fi
  if ! "${PYTHON:-python3}" "$here/check-store.py" "$data/prefs.db" "$work/last.json"; then
    echo "kill $n (after ${delay_us} us, seed $seed): the store is damaged or holds a value never written" >&2
    failed=1
    break
  fi
done
# The game itself opens what the last kill left.
printf 'boot\nprint prefs\n' >"$work/print.scn"
if [ $failed -eq 0 ]; then
  if ! "$program" --scenario "$work/print.scn" --assets "$assets" --data-dir "$data" >/dev/null 2>&1 ||
    compgen -G "$data/prefs.db.corrupt-*" >/dev/null; then
    echo "the game could not open the store the last kill left" >&2
    failed=1
  fi
fi
echo "$n runs on one data folder (seed $seed): $killed killed mid-run, $finished finished first; " \
  "$([ $failed -eq 0 ] && echo "0 damaged stores, 0 values never written" || echo FAILED)"
exit $failed
