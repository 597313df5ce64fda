// Frames per second of the demo scene (assets/Scenes/Demo.json) played by the real program runtime:
// one engine frame (1/60 s) and one headless draw at 540x960 (EGL, anti-aliasing as the program
// chooses by default), unthrottled. allocs_per_frame: heap allocations of the main thread per frame (0).
//   BM_DemoFrame      engine frame + draw, the whole cost of a frame
//   BM_DemoDrawOnly   the draw alone, the scene held still
// Meant to run as a phone-class machine would: two rasteriser threads,
//     LP_NUM_THREADS=2 build/<dir>/bench/bench_app_demo_fps
// (without it Mesa's llvmpipe uses every core). The assets are found through $SNACK_ASSETS, else from the
// working folder or the program's folder upwards.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/GameRuntime.h"
#include "app/ProgramOptions.h"
#include "bench/support/AllocCounter.h"
#include "bench/support/AssetsFolder.h"

namespace {

namespace fs = std::filesystem;

void RunDemo(benchmark::State& state, bool stepEngine) {
    std::error_code ec;
    const fs::path data = fs::temp_directory_path(ec) / ("snack-bench-demo-" + std::to_string(::getpid()));
    snack::ProgramOptions options;
    options.headless = true;
    options.assets = bench_support::FindAssets("Scenes/Demo.json");
    options.scene = "Scenes/Demo";
    options.dataDir = data.string();
    options.width = 540;
    options.height = 960;
    {
        snack::GameRuntime runtime(options);
        std::string error;
        if (!runtime.Boot()) {
            state.SkipWithError("the demo scene did not load (set SNACK_ASSETS to the assets folder)");
        } else if (!runtime.DrawHeadless(error)) {
            state.SkipWithError(error.c_str());
        } else {
            // Warm up: particles fill in, glyphs bake, buffers grow, the device prepares its drawing states.
            for (int i = 0; i < 30 || runtime.drawingStatesToPrepare() > 0; ++i) {
                runtime.StepFrame();
                runtime.DrawHeadless(error);
            }
            runtime.FinishDrawing();
            // The main thread's allocations: the engine, the game and the renderer (not the driver's threads).
            bench_support::gCounted = 0;
            bench_support::gCounting = true;
            for (auto _ : state) {
                if (stepEngine) runtime.StepFrame();
                runtime.DrawHeadless(error);
                runtime.FinishDrawing();
            }
            bench_support::gCounting = false;
            const double frames = static_cast<double>(state.iterations());
            state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
            state.counters["allocs_per_frame"] = static_cast<double>(bench_support::gCounted) / frames;
        }
    }
    fs::remove_all(data, ec);
}

void BM_DemoFrame(benchmark::State& state) { RunDemo(state, true); }
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_DemoDrawOnly(benchmark::State& state) { RunDemo(state, false); }
BENCHMARK(BM_DemoDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
