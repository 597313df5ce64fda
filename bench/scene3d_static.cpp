// Frame cost against the number of static objects: BM_StaticObjects/N is one Engine::Frame with N objects
// standing still, each with a MeshRenderer (the track's tiles). A component type that overrides no
// per-frame hook is never visited, so the counter ratioTo100 (this run's time per frame over the
// Arg(100) run's, measured just before) should stay near 1; allocs_per_frame must read 0.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/MeshRenderer.h"

namespace {

double gSecondsAt100 = 0.0;

void BM_StaticObjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine::GameObject* track = engine::GameObject::Create("Track");
    for (int i = 0; i < count; ++i) {
        engine::GameObject* tile = engine::GameObject::Create("Tile", track);
        tile->transform()->SetLocalPosition({static_cast<float>(i % 5) - 2.0f, -0.25f, static_cast<float>(i / 5)});
        tile->AddComponent<engine::MeshRenderer>();
    }
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60.0f);
    const long long before = bench_support::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    const double frames = static_cast<double>(state.iterations());
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(bench_support::Allocations() - before) / frames;
    if (count == 100)
        gSecondsAt100 = perFrame;
    else if (gSecondsAt100 > 0.0)
        state.counters["ratioTo100"] = perFrame / gSecondsAt100;
}

}  // namespace

BENCHMARK(BM_StaticObjects)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
