#!/usr/bin/env bash
# Builds and runs every benchmark program, then prints one table: benchmark, time per iteration and its
# counters (fps, allocations, ratios). Drawing benchmarks run with two rasteriser threads (LP_NUM_THREADS=2)
# as a phone-class machine would. Extra arguments go to every program, e.g. --benchmark_repetitions=3.
#     ./scripts/bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export SNACK_ASSETS="${SNACK_ASSETS:-$PWD/assets}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for program in build/release/bench/bench_*; do
    [ -x "$program" ] || continue
    name="$(basename "$program")"
    echo "running $name" >&2
    "$program" --benchmark_format=json --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" \
        >/dev/null 2>"$out/$name.log" || echo "  $name failed; see its output above" >&2
done
python3 - "$out" <<'PY'
import json, pathlib, sys
rows = []
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
        "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "aggregate_name",
        "aggregate_unit", "label", "error_occurred", "error_message"}
def fmt(v):
    if isinstance(v, float):
        return f"{v:.4g}"
    return str(v)
for f in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
    try:
        data = json.loads(f.read_text())
    except ValueError:
        continue
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            rows.append((f.stem, b["name"], "skipped", b.get("error_message", "")))
            continue
        counters = "  ".join(f"{k}={fmt(v)}" for k, v in b.items() if k not in skip)
        rows.append((f.stem, b["name"], f"{b['real_time']:.4g} {b['time_unit']}", counters))
widths = [max(len(r[i]) for r in rows + [("program", "benchmark", "time", "")]) for i in range(3)]
print(f"{'program':<{widths[0]}}  {'benchmark':<{widths[1]}}  {'time':>{widths[2]}}  counters")
for r in rows:
    print(f"{r[0]:<{widths[0]}}  {r[1]:<{widths[1]}}  {r[2]:>{widths[2]}}  {r[3]}")
PY
