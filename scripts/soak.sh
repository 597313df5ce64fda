#!/usr/bin/env bash
# Soak: the built-in player plays LEVELS levels headless on a fresh data folder while the program's
# resident memory is read after every level. Prints one "level N rss MB" line per level, then the
# growth from level FLAT_FROM to the last (default 25). The track of a level's longest race is kept until
# the level ends, so the memory follows the longest race played so far, and races grow longer with the
# player's food: the growth allowed after level FLAT_FROM is MAX_GROWTH_MB (default 32) plus MB_PER_KM
# (default 1.5; about 1.2 measured) for every kilometre the longest race has grown since then. Fails when
# the program fails, when a sanitizer reports anything on stderr, or when the memory grows by more.
#   scripts/soak.sh [LEVELS] [PROGRAM]      LEVELS defaults to 100, PROGRAM to the sanitizer build
set -euo pipefail
cd "$(dirname "$0")/.."
LEVELS="${1:-100}"
PROGRAM="${2:-build/debug/app/snacksprint}"
FLAT_FROM="${FLAT_FROM:-25}"
MAX_GROWTH_MB="${MAX_GROWTH_MB:-32}"
MB_PER_KM="${MB_PER_KM:-1.5}"
[ -x "$PROGRAM" ] || { echo "soak: no program at $PROGRAM (build it: cmake --preset debug && cmake --build --preset debug)" >&2; exit 2; }
[ "$LEVELS" -gt "$FLAT_FROM" ] || { echo "soak: play more than FLAT_FROM=$FLAT_FROM levels" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkfifo "$work/levels"
start=$(date +%s)
# The address sanitizer keeps freed memory aside (its quarantine, 256 MB by default), and a sanitizer
# build's resident memory grows until that is full; a small one lets the readings follow the game's own
# memory. The __tls_get_addr hook is off for the reason given in test-sanitizers.sh. Options already set
# still apply after these.
export ASAN_OPTIONS="quarantine_size_mb=16:intercept_tls_get_addr=0:${ASAN_OPTIONS:-}"
"$PROGRAM" --autoplay "$LEVELS" --headless --assets assets --data-dir "$work/data" > "$work/levels" 2> "$work/err" &
pid=$!
first=0 last=0 played=0 longest=0 longestAtFirst=0
while IFS= read -r line; do
  level=$(printf '%s' "$line" | sed -n 's/.*"level":\([0-9]*\).*/\1/p')
  [ -n "$level" ] || continue
  distance=$(printf '%s' "$line" | sed -n 's/.*"distance":\([0-9.]*\).*/\1/p')
  longest=$(awk -v a="$longest" -v b="${distance:-0}" 'BEGIN { print (b > a) ? b : a }')
  rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  played=$((played + 1))
  printf 'level %3d  rss %4d MB\n' "$played" $((rss_kb / 1024))
  [ "$played" -eq "$FLAT_FROM" ] && first=$rss_kb && longestAtFirst=$longest
  # The program may be gone by the last line; its last reading then stands.
  [ "$rss_kb" -gt 0 ] && last=$rss_kb
done < "$work/levels"
status=0
wait "$pid" || status=$?
seconds=$(( $(date +%s) - start ))
if grep -q -E "Sanitizer|runtime error:" "$work/err"; then
  cat "$work/err" >&2
  echo "soak: sanitizer report" >&2
  exit 1
fi
if [ "$status" -ne 0 ] || [ "$played" -lt "$LEVELS" ]; then
  tail -20 "$work/err" >&2
  echo "soak: the program ended with status $status after $played of $LEVELS levels" >&2
  exit 1
fi
growth=$(( (last - first) / 1024 ))
allowed=$(awk -v g="$MAX_GROWTH_MB" -v k="$MB_PER_KM" -v a="$longestAtFirst" -v b="$longest" \
  'BEGIN { printf "%d", g + k * (b - a) / 1000 }')
echo "soak: $played levels in $seconds s; resident memory $((first / 1024)) MB at level $FLAT_FROM, $((last / 1024)) MB at level $played (growth $growth MB); longest race $(awk -v a="$longestAtFirst" 'BEGIN { printf "%.1f", a / 1000 }') km by level $FLAT_FROM, $(awk -v b="$longest" 'BEGIN { printf "%.1f", b / 1000 }') km by level $played (growth allowed $allowed MB)"
if [ "$growth" -gt "$allowed" ]; then
  echo "soak: memory grew by more than $allowed MB after level $FLAT_FROM" >&2
  exit 1
fi
