// Frame rate of the game's first scene (build index 0) played by the real program runtime, drawn headless
// at 540x960 through EGL with two rasteriser threads, as a phone-class machine would (LP_NUM_THREADS=2 is
// set unless the environment says otherwise). A frame is one engine frame (1/60 s) and its draw.
//   BM_FirstSceneDraw          the begin menu, with the program's default settings
//   BM_FirstScenePlayingDraw   after the start tap: the character walks, the gaming panel shows
//   BM_FirstSceneDrawMsaa/N    the menu with --msaa N (0, 2, 4)
// Counters: fps (frames per second, the figure to hold at 60 or more), msaa (samples used),
// allocs_per_frame (heap allocations of the main thread per frame: 0 in the menu; while playing, the
// track builds its tiles ahead of the walking character, which makes objects and so allocates).
// The assets are found through $SNACK_ASSETS, else from the working folder or the program's folder upwards.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/Antialiasing.h"
#include "app/GameRuntime.h"
#include "app/ProgramOptions.h"
#include "bench/support/AllocCounter.h"
#include "bench/support/AssetsFolder.h"
#include "engine/input/InputState.h"
#include "engine/prefs/IPreferences.h"

namespace {

namespace fs = std::filesystem;

// Before Mesa starts: its rasteriser reads the thread count once.
const bool kTwoThreads = [] { return setenv("LP_NUM_THREADS", "2", 0) == 0; }();

void RunFirstScene(benchmark::State& state, int msaa, bool playing) {
    (void)kTwoThreads;
    std::error_code ec;
    const fs::path data = fs::temp_directory_path(ec) / ("snack-bench-first-" + std::to_string(::getpid()));
    fs::remove_all(data, ec);
    snack::ProgramOptions options;
    options.headless = true;
    options.assets = bench_support::FindAssets();
    options.dataDir = data.string();
    options.msaa = msaa;
    {
        snack::GameRuntime runtime(options);
        std::string error;
        if (!runtime.Boot()) {
            state.SkipWithError("the first scene did not load (set SNACK_ASSETS to the assets folder)");
        } else if (!runtime.DrawHeadless(error)) {
            state.SkipWithError(error.c_str());
        } else {
            if (playing) {  // a press in the middle of the screen starts the game and walks a little
                const glm::vec2 centre = glm::vec2(runtime.screenSize()) * 0.5f;
                runtime.input().PushMouseButton(0, true, centre.x, centre.y);
                for (int i = 0; i < 20; ++i) {
                    runtime.input().PushMouseMove(centre.x + 4.0f * static_cast<float>(i), centre.y + 6.0f * static_cast<float>(i));
                    runtime.StepFrame();
                }
            }
            // Warm up: shaders, glyphs and buffers reach their size, the device prepares its drawing states.
            for (int i = 0; i < 60 || runtime.drawingStatesToPrepare() > 0; ++i) {
                runtime.StepFrame();
                runtime.DrawHeadless(error);
            }
            runtime.FinishDrawing();
            // This thread's allocations only: the game and the renderer; the driver's threads are its own.
            bench_support::gCounted = 0;
            bench_support::gCounting = true;
            for (auto _ : state) {
                runtime.StepFrame();
                runtime.DrawHeadless(error);
                runtime.FinishDrawing();
            }
            bench_support::gCounting = false;
            const double frames = static_cast<double>(state.iterations());
            state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
            state.counters["allocs_per_frame"] = static_cast<double>(bench_support::gCounted) / frames;
            state.counters["msaa"] = runtime.drawingSamples();
        }
    }
    fs::remove_all(data, ec);
}

void BM_FirstSceneDraw(benchmark::State& state) { RunFirstScene(state, -1, false); }
BENCHMARK(BM_FirstSceneDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_FirstScenePlayingDraw(benchmark::State& state) { RunFirstScene(state, -1, true); }
BENCHMARK(BM_FirstScenePlayingDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_FirstSceneDrawMsaa(benchmark::State& state) { RunFirstScene(state, static_cast<int>(state.range(0)), false); }
BENCHMARK(BM_FirstSceneDrawMsaa)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
