#!/usr/bin/env bash
# Which shared libraries a run loads: a headless run, with or without a picture, never loads SDL2 (nor the
# window and sound libraries it pulls in); asking for a sound driver does load it, which shows the check
# sees SDL when it is there.
# usage: libraries-loaded.sh PROGRAM ASSETS
set -euo pipefail
program=$1 assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# check NAME EXPECT(loaded|absent) [ENV=VALUE...] -- ARGS...
check() {
  local name=$1 expect=$2
  shift 2
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  local log="$work/$name.log"
  if ! env "${envs[@]}" LD_DEBUG=files "$program" --assets "$assets" --data-dir "$work/$name" "$@" 2>"$log" >/dev/null; then
    echo "FAIL $name: the run failed"; tail -5 "$log"; failed=1; return
  fi
  local seen=absent
  if grep -q 'file=libSDL2' "$log"; then seen=loaded; fi
  if [ "$seen" = "$expect" ]; then
    echo "ok   $name: SDL2 $seen"
  else
    echo "FAIL $name: SDL2 $seen, expected $expect"; failed=1
  fi
}

check first_frame absent -- --headless --frames 1
check first_picture absent -- --headless --frames 1 --screenshot "$work/shot.png"
check sound_asked_for loaded SDL_AUDIODRIVER=dummy -- --headless --frames 1
exit $failed
