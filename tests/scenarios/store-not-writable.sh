#!/usr/bin/env bash
# Saved progress shows when the save cannot be written: while another instance holds it, and (where a
# private read-only mount can be made) in a read-only data folder. The purchase works for the session,
# the file stays as it was, and the log says so once.
# usage: store-not-writable.sh PROGRAM ASSETS
set -euo pipefail
program=$1 assets=$2
work=$(mktemp -d)
holder=
cleanup() {
  if [ -n "$holder" ]; then kill -- "-$holder" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
data="$work/data"
mkdir "$data"

cat >"$work/setup.scn" <<'SCN'
prefs set PlayerMoney 25
prefs set CurFoods "2."
boot
wait 0.2
SCN
cat >"$work/play.scn" <<'SCN'
boot
expect text BeginPanel/Money/Amount == "25"
expect active FoodHolders/Holder0/Orange1 true
click BeginPanel/StartPanel
wait 0.5
walkto Shops/Orange
wait 0.5
click GamingPanel/BuyPanel/Tiers/Tier1
wait 0.3
expect prefs PlayerMoney == 15
expect prefs CurFoods == "2.2."
expect active FoodHolders/Holder1/Orange1 true
SCN
cat >"$work/after.scn" <<'SCN'
boot
expect prefs PlayerMoney == 25
expect prefs CurFoods == "2."
SCN

run() {  # run SCENARIO [PREFIX...]: the game on the data folder, stderr kept in $work/err
  local scenario=$1
  shift
  "$@" "$program" --scenario "$scenario" --assets "$assets" --data-dir "$data" --seed 1 >/dev/null 2>"$work/err"
}

failed=0
check() {  # check CASE: the play scenario passed, one clear line, the file unchanged
  local name=$1 status=$2
  if [ "$status" -ne 0 ]; then
    echo "$name: the game did not play on the saved values (exit $status):" >&2
    cat "$work/err" >&2
    failed=1
  fi
  local said
  said=$(grep -c "progress will not be saved this run" "$work/err" || true)
  if [ "$said" -ne 1 ]; then
    echo "$name: expected one line saying that progress will not be saved, found $said:" >&2
    cat "$work/err" >&2
    failed=1
  fi
  if [ "$(md5sum <"$data/prefs.db")" != "$saved" ]; then
    echo "$name: the save file changed" >&2
    failed=1
  fi
}

run "$work/setup.scn"
saved=$(md5sum <"$data/prefs.db")

# Another instance holds the save (the lock is an flock on prefs.db.lock). The holder leads a process
# group of its own, so ending the group ends its sleep too (which would otherwise keep the output open).
setsid flock "$data/prefs.db.lock" sleep 60 &
holder=$!
for _ in $(seq 50); do flock -n "$data/prefs.db.lock" true || break; sleep 0.1; done
status=0
run "$work/play.scn" || status=$?
check "held by another instance" "$status"
kill -- "-$holder"
wait "$holder" 2>/dev/null || true
holder=

# A read-only data folder, in a private mount namespace so that even root cannot write there.
if unshare -rm true 2>/dev/null; then
  status=0
  run "$work/play.scn" unshare -rm sh -c 'mount --bind "$0" "$0" && mount -o remount,ro,bind "$0" && exec "$@"' \
    "$data" || status=$?
  check "read-only folder" "$status"
else
  echo "no private read-only mount here; the read-only folder case is left out"
fi

# Nothing of either session reached the save.
run "$work/after.scn" || { echo "the save lost its values:" >&2; cat "$work/err" >&2; failed=1; }
exit $failed
