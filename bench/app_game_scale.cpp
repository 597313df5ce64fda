// How the game's frame grows with what a long play leaves behind, on the real game headless and its real
// assets, drawn at 540x960 (EGL; two rasteriser threads unless LP_NUM_THREADS says otherwise):
//   BM_TrackTiles/N     a frame with the character standing near the end of a track of N tiles (built by
//                       the game's own builder, with its walls and posts); nothing is being built
//   BM_RaceRunners/N    a frame of a race with N race runners kept on the track (engine frame only)
// The time is the median frame. Counters: p99_us, sim_us and draw_us (medians of the two halves of a
// tiles frame), allocs_per_frame, peak_rss_mb, and the figure of the largest case over the smallest one
// measured in the same run: ratioTo1000 (tiles) and ratioTo10 (runners).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/support/AllocCounter.h"
#include "bench/support/FrameStats.h"
#include "bench/support/RaceDriver.h"

namespace {

using bench_support::FrameStats;

const bool kTwoThreads = [] { return setenv("LP_NUM_THREADS", "2", 0) == 0; }();

constexpr int kFrames = 240;

double gTiles1000 = 0.0;  // median frame with 1,000 tiles, from this run

void BM_TrackTiles(benchmark::State& state) {
    (void)kTwoThreads;
    const int tiles = static_cast<int>(state.range(0));
    bench_support::RaceDriver game(bench_support::RaceSetup{}, "tiles");
    std::string error;
    if (!game.game().Boot() || !game.Find(error)) {
        state.SkipWithError(error.empty() ? "the first scene did not boot" : error.c_str());
        return;
    }
    CreatGround* track = game.track();
    engine::Transform* player = game.player()->transform();
    game.player()->SetCanCheck(false);  // jumping batch to batch, it must not knock the walls over
    while (track->creatIndex < tiles) {  // the builder lays a batch whenever the character nears the end
        player->SetPosition(glm::vec3(0.0f, 0.0f, static_cast<float>(track->creatIndex)));
        game.game().StepFrame();
    }
    // Back from the end, far enough that nothing more is built, and settled; the device has prepared its
    // drawing states.
    player->SetPosition(glm::vec3(0.0f, 0.0f, static_cast<float>(track->creatIndex - 2 * track->checkDistance)));
    for (int i = 0; i < 60 || game.game().drawingStatesToPrepare() > 0; ++i) {
        game.game().StepFrame();
        if (!game.game().DrawHeadless(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    game.game().FinishDrawing();
    FrameStats whole, sim, draw;
    long long allocations = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            bench_support::gCounted = 0;
            bench_support::gCounting = true;
            const FrameStats::Clock::time_point t0 = FrameStats::Clock::now();
            game.game().StepFrame();
            const double s = bench_support::Seconds(t0);
            game.game().DrawHeadless(error);
            game.game().FinishDrawing();
            const double w = bench_support::Seconds(t0);
            bench_support::gCounting = false;
            allocations += bench_support::gCounted;
            whole.Add(w);
            sim.Add(s);
            draw.Add(w - s);
        }
        state.SetIterationTime(whole.Median());
    }
    const double median = whole.Median();
    if (tiles == 1000) gTiles1000 = median;
    state.counters["tiles"] = track->creatIndex;
    state.counters["p99_us"] = whole.P99() * 1e6;
    state.counters["sim_us"] = sim.Median() * 1e6;
    state.counters["draw_us"] = draw.Median() * 1e6;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(whole.count());
    state.counters["peak_rss_mb"] = bench_support::PeakResidentMb();
    if (gTiles1000 > 0.0) state.counters["ratioTo1000"] = median / gTiles1000;
}
BENCHMARK(BM_TrackTiles)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

double gRunners10 = 0.0;

void BM_RaceRunners(benchmark::State& state) {
    const int runners = static_cast<int>(state.range(0));
    FrameStats stats;
    long long allocations = 0;
    double out = 0;
    long long sampled = 0;
    for (auto _ : state) {
        bench_support::RaceSetup setup;
        setup.runners = runners;
        setup.wallEvery = 0.0f;  // runners only
        bench_support::RaceDriver race(setup, "runners");
        std::string error;
        if (!race.Start(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        FrameStats one;
        while (race.running()) {
            bench_support::gCounted = 0;
            bench_support::gCounting = true;
            const FrameStats::Clock::time_point t0 = FrameStats::Clock::now();
            race.Frame();
            const double seconds = bench_support::Seconds(t0);
            bench_support::gCounting = false;
            allocations += bench_support::gCounted;
            one.Add(seconds);
            stats.Add(seconds);
            if (++sampled % 16 == 0) out += race.RaceRunners();
        }
        state.SetIterationTime(one.Median());
    }
    if (stats.count() == 0) return;
    const double median = stats.Median();
    if (runners == 10) gRunners10 = median;
    state.counters["p99_us"] = stats.P99() * 1e6;
    state.counters["race_runners"] = out / static_cast<double>(std::max(1LL, sampled / 16));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(stats.count());
    if (gRunners10 > 0.0) state.counters["ratioTo10"] = median / gRunners10;
}
BENCHMARK(BM_RaceRunners)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
