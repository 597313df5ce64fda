#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for a given number of inputs.
#   scripts/fuzz.sh [RUNS] [TARGET...]      RUNS defaults to 1000000; TARGET is e.g. fuzz_scene or scene
# Environment: FUZZ_PARALLEL (targets run at once, default 1), FUZZ_SECONDS (a time cap per target,
# default none), FUZZ_BUILD_JOBS (default 4), FUZZ_MAX_LEN (default 64 KiB; 1 MiB for fonts when whole
# system fonts are their seeds). Installs the tools (install-deps.sh --fuzz) and builds with
# `cmake --preset fuzz` first. Each target starts from its committed corpus
# (tests/fuzz/corpus/<name>/) and grows a working copy in build/fuzz/corpus/<name>/; a crash leaves its
# input in build/fuzz/crashes/<name>/. Exits non-zero when any target found a crash or a sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-1000000}"
shift || true
./scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-4}"

targets=()
if [ "$#" -gt 0 ]; then
  for t in "$@"; do targets+=("fuzz_${t#fuzz_}"); done
else
  for f in build/fuzz/fuzz/fuzz_*; do [ -x "$f" ] && targets+=("$(basename "$f")"); done
fi

run_one() {
  local target="$1" runs="$2" name="${1#fuzz_}"
  local work="build/fuzz/corpus/$name" crashes="build/fuzz/crashes/$name" log="build/fuzz/logs/$name.log"
  mkdir -p "$work" "$crashes" "$(dirname "$log")"
  local seeds=("tests/fuzz/corpus/$name")
  local max_len=65536
  if [ "$name" = font ]; then
    # Real fonts make far better seeds than a header, and only whole fonts reach the glyph baking. The
    # seeds are cut from the system's fonts (never copied in) down to a few glyphs, a few KB each, so
    # that inputs stay small; without fonttools the whole fonts (about 700 KB) are the seeds.
    local cut="build/fuzz/seeds/font"
    if [ ! -d "$cut" ] && command -v pyftsubset >/dev/null 2>&1; then
      mkdir -p "$cut"
      for f in /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf /usr/share/fonts/truetype/dejavu/DejaVuSerif*.ttf; do
        [ -f "$f" ] || continue
        pyftsubset "$f" --text="AVé🍔中Snack Sprint" --layout-features='*' \
          --output-file="$cut/$(basename "$f")" 2>/dev/null || true
      done
    fi
    if [ -n "$(ls -A "$cut" 2>/dev/null)" ]; then
      seeds+=("$cut")
    elif [ -d /usr/share/fonts/truetype/dejavu ]; then
      seeds+=(/usr/share/fonts/truetype/dejavu)
      max_len=1048576
    fi
  fi
  max_len="${FUZZ_MAX_LEN:-$max_len}"   # one limit for every target
  local cap=()
  [ -n "${FUZZ_SECONDS:-}" ] && cap=(-max_total_time="$FUZZ_SECONDS")
  local start=$SECONDS status=0
  # Scratch files (fonts, data files, databases) go to memory where there is a memory file system: the
  # database target spends most of its time in fsync on a disk.
  local scratch="${TMPDIR:-/tmp}"
  [ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
  TMPDIR="$scratch" ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "build/fuzz/fuzz/$target" -runs="$runs" "${cap[@]}" -max_len="$max_len" -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "$work" "${seeds[@]}" >"$log" 2>&1 || status=$?
  local done_runs
  done_runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  if [ "$status" -eq 0 ]; then
    echo "$target: ok, $done_runs inputs in $((SECONDS - start)) s"
  else
    echo "$target: FAILED (status $status) after $done_runs inputs; see $log and $crashes/"
  fi
  return "$status"
}
export -f run_one

failed=0
printf '%s\n' "${targets[@]}" |
  xargs -P "${FUZZ_PARALLEL:-1}" -I{} bash -c 'run_one "$1" "$2"' _ {} "$runs" || failed=1
exit "$failed"
