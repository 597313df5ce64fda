// The track on the real game headless: the frame in which the builder lays a batch of tiles, and what a
// frame costs with the character standing while walls stand on the track (each wall's bricks are trigger
// boxes on kinematic bodies, so this shows whether standing walls cost anything per step).
//   BM_TrackBatch          a frame that lays one batch (checkDistance tiles, a post every 70)
//   BM_IdleWithWalls/N     a frame with N walls standing ahead of the character, nothing moving
// The assets are found through $SNACK_ASSETS, else from the working folder upwards. Figures are noisy
// while the machine builds: compare runs made side by side.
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
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "game/race/BrokenWall.h"
#include "game/race/CreatGround.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The first scene booted headless from an empty data folder, removed again at the end.
class Game {
public:
    Game() {
        std::error_code ec;
        data_ = fs::temp_directory_path(ec) / ("snack-bench-track-" + std::to_string(::getpid()));
        fs::remove_all(data_, ec);
        snack::ProgramOptions options;
        options.headless = true;
        options.assets = bench_support::FindAssets("Scenes/Main.json");
        options.dataDir = data_.string();
        options.seed = 1;
        options.seedGiven = true;
        runtime_ = std::make_unique<snack::GameRuntime>(options);
        ok_ = runtime_->Boot();
        if (ok_) Frames(5);
    }
    ~Game() {
        runtime_.reset();
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    bool ok() const { return ok_ && Track() && Player(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_->StepFrame();
    }
    CreatGround* Track() const {
        engine::GameObject* o = engine::GameObject::Find("Track");
        return o ? o->GetComponent<CreatGround>() : nullptr;
    }
    engine::GameObject* Player() const { return engine::GameObject::Find("Player"); }

private:
    fs::path data_;
    std::unique_ptr<snack::GameRuntime> runtime_;
    bool ok_ = false;
};

void BM_TrackBatch(benchmark::State& state) {
    Game game;
    if (!game.ok()) {
        state.SkipWithError("the first scene did not boot (set SNACK_ASSETS to the assets folder)");
        return;
    }
    CreatGround* track = game.Track();
    engine::Transform* player = game.Player()->transform();
    long long allocations = 0;
    int tiles = 0;
    for (auto _ : state) {
        // Standing right at the end of the track: the next frame lays one batch.
        player->SetPosition(glm::vec3(0.0f, 0.0f, static_cast<float>(track->creatIndex)));
        const int before = track->creatIndex;
        const long long allocs = bench_support::Allocations();
        const Clock::time_point t0 = Clock::now();
        game.Frames(1);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        allocations += bench_support::Allocations() - allocs;
        tiles += track->creatIndex - before;
    }
    state.counters["tiles_per_batch"] = static_cast<double>(tiles) / static_cast<double>(state.iterations());
    state.counters["allocs_per_batch"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TrackBatch)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(200);

void BM_IdleWithWalls(benchmark::State& state) {
    Game game;
    if (!game.ok()) {
        state.SkipWithError("the first scene did not boot (set SNACK_ASSETS to the assets folder)");
        return;
    }
    CreatGround* track = game.Track();
    engine::GameObject* walls = track->wallParent.Get();
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject* wall = engine::Instantiate(track->brokenWall, walls ? walls->transform() : nullptr);
        wall->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, 40.0f + 30.0f * static_cast<float>(i)));
        if (auto* broken = wall->GetComponent<BrokenWall>()) broken->SetText(i);
    }
    game.Frames(30);  // the walls set themselves up and the physics world settles
    long long allocations = 0;
    for (auto _ : state) {
        const long long allocs = bench_support::Allocations();
        game.Frames(1);
        allocations += bench_support::Allocations() - allocs;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_IdleWithWalls)->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
