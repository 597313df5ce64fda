// Frames with 1,000 running tweens, and with tweens that end and are replaced all the time. Reports the heap
// allocations per frame in the steady state (expected: zero) through a counting global operator new.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

using namespace engine;

constexpr int kTweens = 1000;
constexpr float kDt = 1.0f / 60;

// Runs frames under the counter and reports allocations per frame.
void MeasureFrames(benchmark::State& state, Engine& engine) {
    for (int i = 0; i < 120; ++i) engine.Frame(kDt);  // let pools and buffers settle
    bench_support::gCounted = 0;
    bench_support::gCounting = true;
    int* volatile probe = new int(1);  // volatile: the compiler may not elide this pair
    delete probe;
    bench_support::gCounting = false;
    if (bench_support::gCounted != 1) {
        state.SkipWithError("the allocation counter does not see operator new");
        return;
    }
    bench_support::gCounted = 0;
    bench_support::gCounting = true;
    for (auto _ : state) engine.Frame(kDt);
    bench_support::gCounting = false;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench_support::gCounted) / static_cast<double>(state.iterations()));
    state.counters["tweens"] = static_cast<double>(engine::TweenManager::Of(engine).activeCount());
    state.SetItemsProcessed(state.iterations() * kTweens);
}

// 1,000 endless tweens of every kind on 250 objects.
void BM_FrameWithRunningTweens(benchmark::State& state) {
    CaptureLogSink quiet;
    Engine engine;
    std::vector<float> values(250, 0.0f);
    for (int i = 0; i < 250; ++i) {
        GameObject* o = GameObject::Create("Tweened");
        Transform* t = o->transform();
        const float d = 0.5f + 0.01f * static_cast<float>(i % 50);
        Tween::MoveLocal(t, {1, 2, 3}, d).SetLoops(-1, LoopType::Yoyo);
        Tween::Rotate(t, {0, 0, 360}, d, i % 2 ? RotateMode::Fast : RotateMode::Beyond360)
            .SetLoops(-1)
            .SetEase(Ease::Linear);
        if (i % 2)
            Tween::ShakeScale(t, d, 0.3f).SetLoops(-1);
        else
            Tween::Scale(t, 2.0f, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
        float* v = &values[i];
        Tween::Float(o, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, d).SetLoops(-1, LoopType::Yoyo);
    }
    MeasureFrames(state, engine);
}
BENCHMARK(BM_FrameWithRunningTweens);

// 1,000 short tweens, each replaced by a new one from its completion action: slots are reused every frame.
void Restart(Ref<GameObject> target) {
    if (!target) return;
    const float d = Random::Range(0.05f, 0.3f);
    Tween::MoveLocal(target->transform(), Random::InsideUnitSphere(), d).OnComplete([target] { Restart(target); });
}

void BM_FrameWithTweensReplacedOnCompletion(benchmark::State& state) {
    CaptureLogSink quiet;
    Engine engine;
    for (int i = 0; i < kTweens; ++i) Restart(GameObject::Create("Tweened"));
    MeasureFrames(state, engine);
}
BENCHMARK(BM_FrameWithTweensReplacedOnCompletion);

}  // namespace

BENCHMARK_MAIN();
