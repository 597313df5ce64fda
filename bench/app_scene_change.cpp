// What a player waits for on the real game headless with its real assets: the start to the first drawn
// frame, and a change of scene (as the level-complete panel's way on loads the next scene of the build).
//   BM_StartupToFirstFrame   the program's runtime made, booted (scene 0 loaded and its first frame run)
//                            and the first frame drawn at 540x960 (EGL); a fresh data folder each time
//   BM_SceneChange           the frame that replaces the scene by the next of the build, in turn
// Counters: boot_ms (startup without the drawing), first_draw_ms (the new scene's first picture),
// allocs_per_change, peak_rss_mb. Drawing uses two rasteriser threads unless LP_NUM_THREADS says
// otherwise. Within one process the driver keeps its compiled shaders, so later startups are warmer
// than a launch: bench_app_spawn times the launch of the program itself.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/GameRuntime.h"
#include "app/ProgramOptions.h"
#include "bench/support/AllocCounter.h"
#include "bench/support/AssetsFolder.h"
#include "bench/support/FrameStats.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

namespace {

namespace fs = std::filesystem;
using bench_support::FrameStats;

const bool kTwoThreads = [] { return setenv("LP_NUM_THREADS", "2", 0) == 0; }();

snack::ProgramOptions Options(const fs::path& data) {
    snack::ProgramOptions options;
    options.headless = true;
    options.assets = bench_support::FindAssets("Scenes/Main.json");
    options.dataDir = data.string();
    options.seed = 1;
    options.seedGiven = true;
    return options;
}

fs::path DataFolder(const char* tag) {
    std::error_code ec;
    return fs::temp_directory_path(ec) / ("snack-bench-" + std::string(tag) + "-" + std::to_string(::getpid()));
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    (void)kTwoThreads;
    const fs::path data = DataFolder("startup");
    FrameStats whole, boot;
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(data, ec);
        const FrameStats::Clock::time_point t0 = FrameStats::Clock::now();
        {
            snack::GameRuntime game(Options(data));
            if (!game.Boot()) {
                state.SkipWithError("the first scene did not boot (set SNACK_ASSETS to the assets folder)");
                break;
            }
            boot.Add(bench_support::Seconds(t0));
            std::string error;
            if (!game.DrawHeadless(error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            game.FinishDrawing();
            const double seconds = bench_support::Seconds(t0);
            whole.Add(seconds);
            state.SetIterationTime(seconds);
        }
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    if (whole.count() == 0) return;
    state.counters["median_ms"] = whole.Median() * 1e3;
    state.counters["boot_ms"] = boot.Median() * 1e3;
    state.counters["peak_rss_mb"] = bench_support::PeakResidentMb();
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_SceneChange(benchmark::State& state) {
    const fs::path data = DataFolder("scenes");
    std::error_code ec;
    fs::remove_all(data, ec);
    {
        snack::GameRuntime game(Options(data));
        std::string error;
        if (!game.Boot() || !game.DrawHeadless(error)) {
            state.SkipWithError("the first scene did not boot (set SNACK_ASSETS to the assets folder)");
            return;
        }
        engine::SceneManager& scenes = game.Engine().scenes();
        const int count = static_cast<int>(scenes.buildList().size());
        FrameStats change, draw;
        long long allocations = 0;
        int next = 0;
        for (auto _ : state) {
            next = (next + 1) % count;
            engine::SceneManager::LoadScene(next);
            const long long before = bench_support::Allocations();
            const FrameStats::Clock::time_point t0 = FrameStats::Clock::now();
            game.StepFrame();
            const double seconds = bench_support::Seconds(t0);
            allocations += bench_support::Allocations() - before;
            const FrameStats::Clock::time_point t1 = FrameStats::Clock::now();
            game.DrawHeadless(error);
            game.FinishDrawing();
            draw.Add(bench_support::Seconds(t1));
            change.Add(seconds);
            state.SetIterationTime(seconds);
            for (int i = 0; i < 10; ++i) game.StepFrame();  // the new scene settles before the next change
        }
        state.counters["median_ms"] = change.Median() * 1e3;
        state.counters["max_ms"] = change.Max() * 1e3;
        state.counters["first_draw_ms"] = draw.Median() * 1e3;
        state.counters["allocs_per_change"] = static_cast<double>(allocations) / static_cast<double>(change.count());
        state.counters["peak_rss_mb"] = bench_support::PeakResidentMb();
    }
    fs::remove_all(data, ec);
}
BENCHMARK(BM_SceneChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12);

}  // namespace

BENCHMARK_MAIN();
