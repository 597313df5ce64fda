// One frame of an empty scene, and of 1,000 objects with an Update each; heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/support/AllocCounter.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

class Spinner : public engine::Component {
    ENGINE_COMPONENT(Spinner)
public:
    // Used as local x rather than a rotation, and it grows without wrapping: a delta of 1/60 s
    // adds 1.5, so the transform gets a new value each frame.
    float angle = 0;
    void Update() override {
        angle += 90.0f * engine::Time::deltaTime();
        transform()->SetLocalPosition({angle, 0, 0});
    }
};
ENGINE_DEFINE_TYPE(Spinner)

void RunFrames(benchmark::State& state, int objects) {
    // Must exist before the objects, since Create is given no engine to put them in.
    engine::Engine engine;
    for (int i = 0; i < objects; ++i) engine::GameObject::Create("S" + std::to_string(i))->AddComponent<Spinner>();
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);  // reach steady state
    // Read after the warm-up so that creating objects and first-frame work stay out of the count.
    const long long before = bench_support::Allocations();
    for (auto _ : state) engine.Frame(1.0f / 60);
    // An average: 5 allocations over 1,000 frames read 0.005, so rare ones still show.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(state.iterations());
}

void BM_FrameEmptyScene(benchmark::State& state) { RunFrames(state, 0); }
void BM_Frame1000Updates(benchmark::State& state) { RunFrames(state, 1000); }

}  // namespace

BENCHMARK(BM_FrameEmptyScene);
BENCHMARK(BM_Frame1000Updates);
BENCHMARK_MAIN();
