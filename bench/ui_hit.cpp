// Event-system hit tests over a canvas of 500 graphics, a whole tap through the frame, and frames of layout
// and scrolling. Global operator new is counted while a benchmark loop runs: the steady state must
// allocate nothing (counters allocs_per_hit, allocs_per_tap, allocs_per_frame).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/UiWalk.h"

namespace {

using namespace engine;

GameObject* MakeRect(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size) {
    GameObject* o = GameObject::Create(name, parent, true);
    auto* rt = static_cast<RectTransform*>(o->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return o;
}

// 50 panels of 9 buttons (500 images with the panels' own), in a 5x10 grid of panels; every fifth
// panel clips its buttons with a mask, like a scroll view.
struct Scene {
    Engine engine;
    UiSystem ui;
    EventSystem* events = nullptr;
    int clicks = 0;
    int graphics = 0;

    Scene() {
        RegisterUiTypes();
        Canvas::SetScreenSize(1080, 1920);
        engine.AddSystem(&ui);
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        for (int p = 0; p < 50; ++p) {
            const glm::vec2 at{-432.0f + 216.0f * static_cast<float>(p % 5), -864.0f + 192.0f * static_cast<float>(p / 5)};
            GameObject* panel = MakeRect("Panel" + std::to_string(p), canvas, at, {200, 180});
            panel->AddComponent<Image>();
            ++graphics;
            if (p % 5 == 0) panel->AddComponent<RectMask>();
            for (int b = 0; b < 9; ++b) {
                const glm::vec2 bp{-66.0f + 66.0f * static_cast<float>(b % 3), -60.0f + 60.0f * static_cast<float>(b / 3)};
                GameObject* button = MakeRect("Button", panel, bp, {60, 50});
                button->AddComponent<Image>();
                button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
                ++graphics;
            }
        }
        engine.Frame(1.0f / 60.0f);
    }
    ~Scene() { engine.RemoveSystem(&ui); }
};

// Points spread over the screen: hits deep in the tree, on panels, clipped and on nothing.
std::vector<glm::vec2> Points() {
    std::vector<glm::vec2> points;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            points.push_back({33.0f + 67.5f * static_cast<float>(x), 30.0f + 120.0f * static_cast<float>(y)});
    return points;
}

void BM_RaycastUi(benchmark::State& state) {
    Scene scene;
    const std::vector<glm::vec2> points = Points();
    size_t i = 0, hits = 0;
    for (int warm = 0; warm < 1000; ++warm) benchmark::DoNotOptimize(RaycastUi(points[warm % points.size()]));
    bench_support::gCounted = 0;
    bench_support::gCounting = true;
    for (auto _ : state) {
        const UiHit hit = RaycastUi(points[i++ % points.size()]);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    bench_support::gCounting = false;
    state.counters["graphics"] = scene.graphics;
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["allocs_per_hit"] = static_cast<double>(bench_support::gCounted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastUi);

// Press in one frame, release in the next, through InputState, the event system and a button's click.
void BM_TapThroughFrames(benchmark::State& state) {
    Scene scene;
    ScriptedInput pointer(engine::InputSystem::Of(scene.engine));
    const glm::vec2 button{540.0f - 66.0f, 960.0f - 96.0f - 60.0f};  // a button of a middle panel
    auto tap = [&] {
        pointer.Press(button.x, button.y);
        scene.engine.Frame(1.0f / 60.0f);
        pointer.Release();
        scene.engine.Frame(1.0f / 60.0f);
    };
    for (int warm = 0; warm < 100; ++warm) tap();
    const int before = scene.clicks;
    bench_support::gCounted = 0;
    bench_support::gCounting = true;
    for (auto _ : state) tap();
    bench_support::gCounting = false;
    if (scene.clicks - before != static_cast<int>(state.iterations())) state.SkipWithError("a tap did not click");
    state.counters["allocs_per_tap"] = static_cast<double>(bench_support::gCounted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TapThroughFrames);

// Frames with layout groups rebuilding and a scroll view following a held drag: the UI's per-frame work.
void BM_FrameWithLayoutAndScroll(benchmark::State& state) {
    Scene scene;
    GameObject* canvas = GameObject::Find("Canvas");
    GameObject* view = MakeRect("Store", canvas, {0, 300}, {1000, 600});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    GameObject* content = MakeRect("Content", view, {0, 0}, {3000, 600});
    content->AddComponent<Image>();
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {300, 280};
    grid->constraint = GridConstraint::FixedRowCount;
    for (int i = 0; i < 18; ++i) MakeRect("Cell", content, {0, 0}, {10, 10})->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->onValueChanged.AddListener([](glm::vec2) {});
    GameObject* dots = MakeRect("Dots", canvas, {0, -100}, {600, 40});
    dots->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
    for (int i = 0; i < 3; ++i) MakeRect("Dot", dots, {0, 0}, {40, 40})->AddComponent<Image>();

    ScriptedInput pointer(engine::InputSystem::Of(scene.engine));
    pointer.Press(540, 1260);
    float x = 540;
    auto frame = [&] {
        x = x > 900 ? 200.0f : x + 7.0f;  // sweep back and forth across the view while held
        pointer.MoveTo(x, 1260);
        scene.engine.Frame(1.0f / 60.0f);
    };
    for (int warm = 0; warm < 300; ++warm) frame();
    if (!scroll->isDragging()) state.SkipWithError("the scroll view is not being dragged");
    bench_support::gCounted = 0;
    bench_support::gCounting = true;
    for (auto _ : state) frame();
    bench_support::gCounting = false;
    state.counters["allocs_per_frame"] = static_cast<double>(bench_support::gCounted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithLayoutAndScroll);

}  // namespace

BENCHMARK_MAIN();
