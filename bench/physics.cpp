// BM_PhysicsStep: one physics step of a busy field: 200 static boxes, 50 dynamic bodies raining through 20 triggers, and
// a kinematic sweeper; heap allocations per step in steady state (ours through operator new, Bullet's
// as the blocks its free lists take from the heap), which should both be zero.
// Drops are thrown up again before they could fall asleep: Bullet's broadphase moves a proxy between
// its two trees when a body sleeps or wakes, which needs a node (from the free lists once warm).
//
// BM_PhysicsStatic/N: a step with N static box colliders and 10 moving bodies; ratioTo100 (over the
// Arg(100) run before it) should stay near 1, since static colliders cost a step nothing.
// BM_PlaceStaticColliders/N: making N static colliders and the first step with them (O(N log N)).
#include <benchmark/benchmark.h>


#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/core/Describe.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/BulletMemory.h"

namespace {

// Bullet's blocks come from the physics world's free lists; what they take from the heap is counted there.
long long BulletAllocations() { return engine::detail::BulletHeapBlocks(); }

class TriggerCounter : public engine::Component {
    ENGINE_COMPONENT(TriggerCounter)
public:
    long long enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter(engine::Collider*) override { ++enters; }
    void OnTriggerStay(engine::Collider*) override { ++stays; }
    void OnTriggerExit(engine::Collider*) override { ++exits; }
};
ENGINE_DEFINE_TYPE(TriggerCounter)

struct Field {
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    std::vector<engine::Rigidbody*> drops;
    std::vector<int> age;  // steps since the drop was last thrown
    std::vector<TriggerCounter*> counters;
    engine::GameObject* sweeper = nullptr;
    float sweepTime = 0;

    Field() {
        using engine::GameObject;
        engine::RegisterPhysicsTypes();
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({80, 1, 80});
        for (int i = 0; i < 199; ++i) {  // with the ground, 200 static colliders
            GameObject* o = GameObject::Create("Block");
            o->transform()->SetPosition({(i % 20) * 3.0f - 30.0f, 0.5f, (i / 20) * 3.0f - 15.0f});
            o->AddComponent<engine::BoxCollider>();
        }
        for (int i = 0; i < 20; ++i) {
            GameObject* o = GameObject::Create("Zone");
            o->transform()->SetPosition({(i % 5) * 12.0f - 24.0f, 4.0f, (i / 5) * 8.0f - 12.0f});
            auto* box = o->AddComponent<engine::BoxCollider>();
            box->SetSize({6, 2, 6});
            box->SetIsTrigger(true);
            counters.push_back(o->AddComponent<TriggerCounter>());
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* o = GameObject::Create("Drop");
            if (i % 2)
                o->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
            else
                o->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.7f));
            drops.push_back(o->AddComponent<engine::Rigidbody>());
            age.push_back(i * 2);  // staggered
            Respawn(i);
        }
        sweeper = GameObject::Create("Sweeper");
        sweeper->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 20});
        sweeper->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    }

    void Respawn(int i) {
        engine::Rigidbody* rb = drops[static_cast<size_t>(i)];
        const float x = static_cast<float>((i * 37) % 60) - 30.0f;
        const float z = static_cast<float>((i * 23) % 30) - 15.0f;
        rb->transform()->SetPosition({x, 8.0f + static_cast<float>(i % 7), z});
        rb->SetVelocity({0, -2, 0});
    }

    // The game around the step: every drop is thrown again after 2 s; the sweeper moves by code.
    void Step() {
        for (size_t i = 0; i < drops.size(); ++i)
            if (++age[i] >= 100) {
                age[i] = 0;
                Respawn(static_cast<int>(i));
            }
        sweepTime += 0.02f;
        sweeper->transform()->SetPosition({std::sin(sweepTime) * 25.0f, 0.5f, 0});
        physics.FixedStep(0.02f);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Field field;
    for (int i = 0; i < 3000; ++i) field.Step();  // settle: pair caches, pools and lists reach their size
    const long long ours = bench_support::Allocations();
    const long long bullet = BulletAllocations();
    for (auto _ : state) field.Step();
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(bench_support::Allocations() - ours) / steps;
    state.counters["bullet_allocs_per_step"] = static_cast<double>(BulletAllocations() - bullet) / steps;
    long long events = 0;
    for (const TriggerCounter* c : field.counters) events += c->enters + c->exits;
    state.counters["trigger_pairs"] = field.physics.triggerPairCount();
    state.counters["enter_exit_total"] = static_cast<double>(events);
}

// A track of N static box colliders (five across, one unit long) with 10 dynamic bodies bouncing on its
// first rows, each thrown up again every second.
struct StaticTrack {
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    std::vector<engine::Rigidbody*> bodies;
    int steps = 0;

    explicit StaticTrack(int tiles) {
        using engine::GameObject;
        engine::RegisterPhysicsTypes();
        GameObject* track = GameObject::Create("Track");
        for (int i = 0; i < tiles; ++i) {
            GameObject* tile = GameObject::Create("Tile", track);
            tile->transform()->SetLocalPosition({static_cast<float>(i % 5) - 2.0f, -0.25f, static_cast<float>(i / 5)});
            tile->AddComponent<engine::BoxCollider>()->SetSize({0.98f, 0.5f, 0.98f});
        }
        for (int i = 0; i < 10; ++i) {
            GameObject* o = GameObject::Create("Runner");
            o->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
            bodies.push_back(o->AddComponent<engine::Rigidbody>());
            Throw(i);
        }
    }
    void Throw(int i) {
        engine::Rigidbody* rb = bodies[static_cast<size_t>(i)];
        rb->transform()->SetPosition({static_cast<float>(i % 5) - 2.0f, 1.0f + 0.2f * static_cast<float>(i), 2.0f + static_cast<float>(i / 5)});
        rb->SetVelocity({0.3f, 1.0f, 2.0f});
    }
    void Step() {
        if (++steps % 50 == 0)
            for (int i = 0; i < 10; ++i) Throw(i);
        physics.FixedStep(0.02f);
    }
};

double gStepSecondsAt100 = 0.0;

void BM_PhysicsStatic(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    StaticTrack track(tiles);
    for (int i = 0; i < 500; ++i) track.Step();
    const long long ours = bench_support::Allocations();
    const long long bullet = BulletAllocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) track.Step();
    const double steps = static_cast<double>(state.iterations());
    const double perStep = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / steps;
    state.counters["allocs_per_step"] = static_cast<double>(bench_support::Allocations() - ours) / steps;
    state.counters["bullet_allocs_per_step"] = static_cast<double>(BulletAllocations() - bullet) / steps;
    if (tiles == 100)
        gStepSecondsAt100 = perStep;
    else if (gStepSecondsAt100 > 0.0)
        state.counters["ratioTo100"] = perStep / gStepSecondsAt100;
}

// Making N static box colliders in a running world, up to and including the first step that has them.
void BM_PlaceStaticColliders(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    long long allocations = 0;
    for (auto _ : state) {
        engine::Engine engine;
        engine::PhysicsWorld physics(engine);
        engine::RegisterPhysicsTypes();
        engine::GameObject* track = engine::GameObject::Create("Track");
        const auto start = std::chrono::steady_clock::now();
        const long long before = bench_support::Allocations();
        for (int i = 0; i < tiles; ++i) {
            engine::GameObject* tile = engine::GameObject::Create("Tile", track);
            tile->transform()->SetLocalPosition({static_cast<float>(i % 5) - 2.0f, -0.25f, static_cast<float>(i / 5)});
            tile->AddComponent<engine::BoxCollider>();
        }
        physics.FixedStep(0.02f);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        allocations += bench_support::Allocations() - before;
        state.PauseTiming();
        engine.DestroyAllObjects();
        state.ResumeTiming();
    }
    state.counters["colliders"] = tiles;
    // Setup, not a frame: each collider is an object with its components and Bullet's body and shape.
    state.counters["allocs_per_collider"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations()) / static_cast<double>(tiles);
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStatic)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceStaticColliders)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
