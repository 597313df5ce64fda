// The busiest moment of a race on the real game, headless on the real assets: the character runs beside
// the four start runners and 20 race runners, a wall bursts every 40 units and money pop-ups fly (see
// bench/support/RaceDriver.h). Every frame of the run from the moment all runners are out to the end of
// the race clock is timed; one race per iteration.
//   BM_BusiestRaceSim    engine frames only (input, scripts, physics, animation, UI): no drawing
//   BM_BusiestRaceDraw   each frame also drawn at 540x960 (EGL), waiting for the picture to be finished
// The time is the median frame; counters: p99_us (99th percentile frame), max_us, fps (draw: frames per
// second of whole frames), allocs_per_frame (heap allocations of the main thread per timed frame; the
// track builds its tiles as the character comes near their end, which makes objects), allocs_per_quiet_frame
// (the same over the frames in which the track builds nothing), allocs_per_later_race_frame (the same over
// the races after a process's first, whose track finds the memory the first one's left: the steady state of
// a player racing again; only where more than one race runs), and what the frame
// held on average: race_runners, popups, loose_bricks (wall bricks knocked loose and awake), speed
// (character, units per second), and peak_rss_mb (the process so far).
// Drawing uses two rasteriser threads unless LP_NUM_THREADS says otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bench/support/AllocCounter.h"
#include "bench/support/FrameStats.h"
#include "bench/support/RaceDriver.h"

namespace {

using bench_support::FrameStats;

// Before Mesa starts: its rasteriser reads the thread count once.
constexpr int kSampleEvery = 8;

const bool kTwoThreads = [] { return setenv("LP_NUM_THREADS", "2", 0) == 0; }();

void RunBusiestRace(benchmark::State& state, bool draw) {
    (void)kTwoThreads;
    FrameStats stats;
    long long allocations = 0;
    double runners = 0, popups = 0, bricks = 0, speed = 0;
    long long sampled = 0;
    long long quietFrames = 0, quietAllocations = 0;  // frames in which the track builds nothing
    long long laterFrames = 0, laterAllocations = 0;  // frames of the second and later races
    int races = 0;
    for (auto _ : state) {
        bench_support::RaceDriver race(bench_support::RaceSetup{});
        std::string error;
        if (!race.Start(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        if (draw && !race.game().DrawHeadless(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        // The game draws its menu and the walk to the line first, in which the device prepares its states.
        while (draw && race.game().drawingStatesToPrepare() > 0) race.game().DrawHeadless(error);
        if (draw) race.game().FinishDrawing();
        FrameStats one;
        while (race.running()) {
            bench_support::gCounted = 0;
            bench_support::gCounting = true;
            const int built = race.track()->creatIndex;
            const FrameStats::Clock::time_point t0 = FrameStats::Clock::now();
            race.Frame();
            if (draw) {
                race.game().DrawHeadless(error);
                race.game().FinishDrawing();
            }
            const double seconds = bench_support::Seconds(t0);
            bench_support::gCounting = false;
            one.Add(seconds);
            stats.Add(seconds);
            allocations += bench_support::gCounted;
            if (races > 0) {
                ++laterFrames;
                laterAllocations += bench_support::gCounted;
            }
            if (race.track()->creatIndex == built) {
                ++quietFrames;
                quietAllocations += bench_support::gCounted;
            }
            if (++sampled % kSampleEvery == 0) {  // the counts walk the scene: not every frame
                runners += race.RaceRunners();
                popups += race.PopUps();
                bricks += race.LooseBricks();
                speed += race.speed();
            }
        }
        state.SetIterationTime(one.Median());
        ++races;
    }
    if (stats.count() == 0) return;
    const double frames = static_cast<double>(stats.count());
    state.counters["p99_us"] = stats.P99() * 1e6;
    state.counters["max_us"] = stats.Max() * 1e6;
    state.counters["median_us"] = stats.Median() * 1e6;
    if (draw) state.counters["fps"] = stats.Fps();
    state.counters["frames"] = frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocs_per_quiet_frame"] =
        static_cast<double>(quietAllocations) / static_cast<double>(std::max(1LL, quietFrames));
    if (laterFrames > 0)
        state.counters["allocs_per_later_race_frame"] =
            static_cast<double>(laterAllocations) / static_cast<double>(laterFrames);
    const double samples = static_cast<double>(std::max(1LL, sampled / kSampleEvery));
    state.counters["race_runners"] = runners / samples;
    state.counters["popups"] = popups / samples;
    state.counters["loose_bricks"] = bricks / samples;
    state.counters["speed"] = speed / samples;
    state.counters["peak_rss_mb"] = bench_support::PeakResidentMb();
}

void BM_BusiestRaceSim(benchmark::State& state) { RunBusiestRace(state, false); }
BENCHMARK(BM_BusiestRaceSim)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3);

void BM_BusiestRaceDraw(benchmark::State& state) { RunBusiestRace(state, true); }
BENCHMARK(BM_BusiestRaceDraw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
