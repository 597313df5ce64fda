// A whole race played by the real program headless, on the real assets, through the scenario runner: the
// character is walked onto the start line, taps through the countdown, runs for the race time beside the
// computer runners while the track grows and walls burst, and the result panel slides in. Every engine
// frame (1/60 s) from the first countdown tap to the panel is timed; the counters give the median and the
// largest frame cost over all races run, and heap allocations per frame (a race builds its track as it
// goes, so this is not zero).
//   BM_WholeRace/0        a first race: no food, a tap every other frame for one second
//   BM_WholeRace/1        every food tier carried, a tap every other frame through the countdown
//   BM_WholeRaceDrawn/N   the same with each frame drawn at 540x960 (EGL, as screenshots are taken)
// The assets are found through $SNACK_ASSETS, else from the working folder or the program's folder
// upwards. Figures are noisy while the machine builds: compare runs made side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameRuntime.h"
#include "app/ProgramOptions.h"
#include "app/scenario/ScenarioRunner.h"
#include "bench/support/AllocCounter.h"
#include "bench/support/AssetsFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game as the scenario runner sees it, timing every frame while `timing` is on.
class TimedHost final : public snack::ScenarioHost {
public:
    TimedHost(snack::GameRuntime& game, bool draw) : game_(game), draw_(draw) {}

    bool Boot() override { return game_.Boot(); }
    void StepFrame() override {
        const long long allocs = bench_support::Allocations();
        const Clock::time_point t0 = Clock::now();
        game_.StepFrame();
        if (draw_) {
            std::string error;
            game_.DrawHeadless(error);
            game_.FinishDrawing();
        }
        // Read before the list of frame times grows: the harness's own bookkeeping is not the game's.
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        const long long made = bench_support::Allocations() - allocs;
        if (timing) {
            frames.push_back(seconds);
            allocations += made;
        }
    }
    engine::InputState& input() override { return game_.input(); }
    engine::IPreferences& Prefs() override { return game_.Prefs(); }
    glm::ivec2 screenSize() const override { return game_.screenSize(); }
    bool Screenshot(const fs::path& file, std::string& error) override { return game_.Screenshot(file, error); }

    bool timing = false;
    std::vector<double> frames;  // seconds
    long long allocations = 0;

private:
    snack::GameRuntime& game_;
    bool draw_;
};

// Onto the line: the countdown starts as the character arrives, a little after the standing-still wait.
std::string SetupScript(int kind) {
    std::string s;
    if (kind == 1) s += "prefs set CurFoods \"2.6.15.3.9.22.4.12.30.5.18.45.8.27.70.\"\n";
    s += "boot\nclick BeginPanel/StartPanel\nwait 0.3\nwalkto StartLine\nwait 0.3\n";
    return s;
}

// Taps, then the race time plus one second and the result panel's slide-in.
std::string RaceScript(int kind) {
    std::ostringstream s;
    const int taps = kind == 1 ? 90 : 30;
    for (int i = 0; i < taps; ++i) s << "tap 0.5 0.5\n";
    s << "wait " << (kind == 1 ? 11.0 : 13.0) + 1.5 << "\n";
    return s.str();
}

void RunRaces(benchmark::State& state, bool draw) {
    const int kind = static_cast<int>(state.range(0));
    std::vector<double> all;
    long long allocations = 0;
    for (auto _ : state) {
        std::error_code ec;
        const fs::path data = fs::temp_directory_path(ec) / ("snack-bench-race-" + std::to_string(::getpid()));
        fs::remove_all(data, ec);
        snack::ProgramOptions options;
        options.headless = true;
        options.assets = bench_support::FindAssets("Scenes/Main.json");
        options.dataDir = data.string();
        options.seed = 1;
        options.seedGiven = true;
        {
            snack::GameRuntime game(options);
            TimedHost host(game, draw);
            std::ostringstream out, err;
            snack::ScenarioRunner runner(host, out, err);
            if (runner.RunText(SetupScript(kind)) != 0) {
                state.SkipWithError(("the race could not be set up: " + err.str()).c_str());
                break;
            }
            host.timing = true;
            const Clock::time_point t0 = Clock::now();
            runner.RunText(RaceScript(kind));
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
            all.insert(all.end(), host.frames.begin(), host.frames.end());
            allocations += host.allocations;
        }
        fs::remove_all(data, ec);
    }
    if (all.empty()) return;
    std::sort(all.begin(), all.end());
    state.counters["frames"] = static_cast<double>(all.size()) / static_cast<double>(state.iterations());
    state.counters["frame_median_ms"] = all[all.size() / 2] * 1000.0;
    state.counters["frame_max_ms"] = all.back() * 1000.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(all.size());
}

void BM_WholeRace(benchmark::State& state) { RunRaces(state, false); }
BENCHMARK(BM_WholeRace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_WholeRaceDrawn(benchmark::State& state) { RunRaces(state, true); }
BENCHMARK(BM_WholeRaceDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
