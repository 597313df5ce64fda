// Per-object frame cost of the engine's object model, with the work a peer engine's benchmark does:
//   BM_MoverMaths1000 the motion below done directly on plain position and rotation arrays: the floor
//   BM_Mover1000      1,000 children of one container, each with a component whose Update moves it along
//                     its own z by 1 * dt (Translate in self space), then turns it about world y by
//                     0.5 * dt radians (Rotate, in degrees); dt = 1/60, timed per Engine::Frame
//   BM_Idle1000       the same 1,000 children without a component
// ratioToPeer divides BM_Mover1000's time per frame by the peer engine's for the same work on this
// machine (381 us, a general-purpose engine's headless runtime, measured side by side); ratioToMaths by the maths floor
// of the run before it. allocs_per_frame must read 0.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bench/support/AllocCounter.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

constexpr int kObjects = 1000;
constexpr float kDt = 1.0f / 60.0f;
constexpr double kPeerSeconds = 381e-6;
double gMathsSeconds = 0.0;  // per frame, from BM_MoverMaths1000

class Mover : public engine::Component {
    ENGINE_COMPONENT(Mover)
public:
    void Update() override {
        const float dt = engine::Time::deltaTime();
        engine::Transform* t = transform();
        t->Translate({0.0f, 0.0f, 1.0f * dt});
        t->Rotate({0.0f, glm::degrees(0.5f * dt), 0.0f}, true);
    }
};
ENGINE_DEFINE_TYPE(Mover)

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MoverMaths1000(benchmark::State& state) {
    std::vector<glm::vec3> positions(kObjects);
    std::vector<glm::quat> rotations(kObjects, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    for (int i = 0; i < kObjects; ++i) positions[i] = {static_cast<float>(i % 32), 0.0f, static_cast<float>(i / 32)};
    const float half = 0.5f * kDt * 0.5f;
    const glm::quat turn(std::cos(half), 0.0f, std::sin(half), 0.0f);
    const long long before = bench_support::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            positions[i] += rotations[i] * glm::vec3(0.0f, 0.0f, kDt);
            rotations[i] = glm::normalize(turn * rotations[i]);
        }
        benchmark::ClobberMemory();
    }
    gMathsSeconds = SecondsSince(start) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(positions.back());
}

void RunFrames(benchmark::State& state, bool withMover) {
    engine::Engine engine;
    engine::GameObject* container = engine::GameObject::Create("Movers");
    for (int i = 0; i < kObjects; ++i) {
        engine::GameObject* o = engine::GameObject::Create("M" + std::to_string(i), container);
        o->transform()->SetLocalPosition({static_cast<float>(i % 32), 0.0f, static_cast<float>(i / 32)});
        if (withMover) o->AddComponent<Mover>();
    }
    for (int i = 0; i < 10; ++i) engine.Frame(kDt);  // steady state: Starts ran, lists settled
    const long long before = bench_support::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine.Frame(kDt);
    const double frames = static_cast<double>(state.iterations());
    const double perFrame = SecondsSince(start) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(bench_support::Allocations() - before) / frames;
    state.counters["per_object_ns"] = perFrame / kObjects * 1e9;
    if (withMover) {
        state.counters["ratioToPeer"] = perFrame / kPeerSeconds;
        if (gMathsSeconds > 0.0) state.counters["ratioToMaths"] = perFrame / gMathsSeconds;
    }
    benchmark::DoNotOptimize(container->transform()->GetChild(kObjects - 1)->position());
}

void BM_Mover1000(benchmark::State& state) { RunFrames(state, true); }
void BM_Idle1000(benchmark::State& state) { RunFrames(state, false); }

}  // namespace

BENCHMARK(BM_MoverMaths1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mover1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Idle1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
