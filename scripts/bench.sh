#!/usr/bin/env bash
# Builds and runs every benchmark, then prints one table: benchmark, time per iteration and its counters
# (fps, allocations, ratios), each the median over repeated runs (BENCH_REPS, 3 unless set; 1 shows single
# runs). Drawing benchmarks run with two rasteriser threads (LP_NUM_THREADS=2) as a phone-class machine
# would; the busiest race is drawn a second time with every core the rasteriser wants ("all threads").
# Below the table: the ratios of scaling figures, taken from medians of this same run, and the game's
# figures beside their targets. Extra arguments go to every program, e.g. --benchmark_filter=Race.
#     ./scripts/bench.sh
#     BENCH_REPS=5 ./scripts/bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" >/dev/null
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export SNACK_ASSETS="${SNACK_ASSETS:-$PWD/assets}"
reps="${BENCH_REPS:-3}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
run() {  # run NAME PROGRAM [ARGS...]
    local name="$1" program="$2"
    shift 2
    echo "running $name" >&2
    "$program" --benchmark_format=json --benchmark_out="$out/$name.json" --benchmark_out_format=json \
        --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true "$@" \
        >/dev/null 2>"$out/$name.log" || echo "  $name failed; see $out/$name.log" >&2
}
for program in build/release/bench/bench_*; do
    [ -x "$program" ] || continue
    run "$(basename "$program")" "$program" "$@"
done
if [ -x build/release/bench/bench_app_busiest_race ]; then
    LP_NUM_THREADS="$(nproc)" run "bench_app_busiest_race@all-threads" build/release/bench/bench_app_busiest_race \
        "$@" --benchmark_filter=BM_BusiestRaceDraw
fi
python3 - "$out" "$reps" <<'PY'
import json, pathlib, re, sys
out, reps = pathlib.Path(sys.argv[1]), int(sys.argv[2])
skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
        "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "aggregate_name",
        "aggregate_unit", "label", "error_occurred", "error_message"}
rows, fig = [], {}  # fig[(program, run_name)] = the median row
def fmt(v):
    return f"{v:.4g}" if isinstance(v, float) else str(v)
for f in sorted(out.glob("*.json")):
    try:
        data = json.loads(f.read_text())
    except ValueError:
        continue
    for b in data.get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = re.sub(r"/(iterations:\d+|manual_time|real_time|min_time:[\d.]+s?)", "", b.get("run_name", b["name"]))
        if b.get("error_occurred"):
            rows.append((f.stem, name, "skipped", b.get("error_message", "")))
            continue
        fig[(f.stem, name)] = b
        counters = "  ".join(f"{k}={fmt(v)}" for k, v in b.items() if k not in skip)
        rows.append((f.stem, name, f"{b['real_time']:.4g} {b['time_unit']}", counters))
if not rows:
    sys.exit("no benchmark ran")
print(f"medians of {reps} runs" if reps > 1 else "single runs")
widths = [max(len(r[i]) for r in rows + [("program", "benchmark", "time", "")]) for i in range(3)]
print(f"{'program':<{widths[0]}}  {'benchmark':<{widths[1]}}  {'time':>{widths[2]}}  counters")
for r in rows:
    print(f"{r[0]:<{widths[0]}}  {r[1]:<{widths[1]}}  {r[2]:>{widths[2]}}  {r[3]}")

def find(prefix, program=None):
    for (prog, name), b in fig.items():
        if (program is None or prog == program) and (name == prefix or name.startswith(prefix + "/")):
            return b
    return None
def get(prefix, key=None, program=None):
    b = find(prefix, program)
    if b is None:
        return None
    return b["real_time"] if key is None else b.get(key)

print("\nratios (medians of this run)")
for big, small in (("BM_TrackTiles/100000", "BM_TrackTiles/1000"), ("BM_RaceRunners/100", "BM_RaceRunners/10"),
                   ("BM_StaticObjects/100000", "BM_StaticObjects/100"), ("BM_PhysicsStatic/100000", "BM_PhysicsStatic/100")):
    a, b = get(big), get(small)
    if a and b:
        print(f"  {big} / {small} = {a / b:.3f}")
a, b = get("BM_TrackTiles/100000", "sim_us"), get("BM_TrackTiles/1000", "sim_us")
if a and b:
    print(f"  BM_TrackTiles sim_us 100000 / 1000 = {a / b:.3f}")

print("\nthe game's figures against their targets")
def line(what, value, unit, target, ok):
    if value is None:
        print(f"  {what:<44} (not measured)")
    else:
        print(f"  {what:<44} {value:10.4g} {unit:<4} target {target:<10} {'met' if ok(value) else 'NOT MET'}")
sim = find("BM_BusiestRaceSim")
line("busiest race, simulation median", sim and sim.get("median_us"), "us", "<= 200", lambda v: v <= 200)
line("busiest race, simulation 99th percentile", sim and sim.get("p99_us"), "us", "<= 1000", lambda v: v <= 1000)
line("busiest race, simulation allocations/frame", sim and sim.get("allocs_per_frame"), "", "0", lambda v: v == 0)
line("  the same, frames that build no tiles", sim and sim.get("allocs_per_quiet_frame"), "", "0", lambda v: v == 0)
line("  the same, races after the process's first", sim and sim.get("allocs_per_later_race_frame"), "", "0",
     lambda v: v == 0)
line("busiest race drawn, LP_NUM_THREADS=2", get("BM_BusiestRaceDraw", "fps", "bench_app_busiest_race"), "fps",
     ">= 60", lambda v: v >= 60)
line("busiest race drawn, all threads", get("BM_BusiestRaceDraw", "fps", "bench_app_busiest_race@all-threads"),
     "fps", ">= 120", lambda v: v >= 120)
line("startup to first drawn frame (in process)", get("BM_StartupToFirstFrame", "median_ms"), "ms", "<= 200",
     lambda v: v <= 200)
spawn = get("BM_SpawnToFirstPicture")
line("launch to first picture (process, PNG)", spawn, "ms", "<= 200", lambda v: v <= 200)
line("scene change", get("BM_SceneChange", "median_ms"), "ms", "<= 50", lambda v: v <= 50)
a, b = get("BM_TrackTiles/100000"), get("BM_TrackTiles/1000")
line("frame with 100,000 tiles / with 1,000", a / b if a and b else None, "", "<= 1.2", lambda v: v <= 1.2)
line("peak memory (busiest race drawn)", get("BM_BusiestRaceDraw", "peak_rss_mb", "bench_app_busiest_race"), "MB",
     "(none)", lambda v: True)
PY
