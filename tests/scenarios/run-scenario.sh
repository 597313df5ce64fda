#!/usr/bin/env bash
# Runs one scenario on the real program from an empty data folder. A scenario NAME.scn may have a sequel
# NAME.then.scn, run afterwards on the same data folder (a second start of the game).
# usage: run-scenario.sh PROGRAM ASSETS SCENARIO
set -euo pipefail
program=$1 assets=$2 scenario=$3
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$program" --scenario "$scenario" --assets "$assets" --data-dir "$data" --seed 1
sequel="${scenario%.scn}.then.scn"
if [ -f "$sequel" ]; then
  "$program" --scenario "$sequel" --assets "$assets" --data-dir "$data" --seed 1
fi
