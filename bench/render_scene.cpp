// What a frame of the scene walker costs as the track grows: a track of 200 tiles, all on screen, against
// the same view over a track of 100,000 built tiles (every one a live, static MeshRenderer), with the
// game's camera (6 up, 7 back, 35 degrees down, fog ending the view at 70) and a small canvas on top.
// Cost must follow what is on screen: the counter ratioTo200 (this track's time over the 200-tile
// track's, measured by the Arg(200) run just before) should stay at or below 1.2.
//   BM_SceneFrameGl    drawn headless through EGL at 540x960 (Mesa llvmpipe here), GPU work included
//   BM_SceneFrameNull  the null backend: the walk, culling and batching alone, where a walk over every
//                      built tile would show at once
// allocsPerFrame counts heap allocations while drawing (AllocCounter.h): it must read 0.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/support/AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/gles3/Gles3Device.h"
#include "engine/render/headless/HeadlessGL.h"
#include "engine/render/scene/RendererGrid.h"
#include "engine/render/scene/SceneRenderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;

// A running engine holding a track of `tiles` cubes five across, in colour sections of 40 rows.
struct TrackScene {
    Engine engine;
    UiSystem ui;

    explicit TrackScene(int tiles) {
        engine.AddSystem(&ui);
        Camera::SetScreenSize(kWidth, kHeight);
        Canvas::SetScreenSize(kWidth, kHeight);
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0.0f, 6.0f, -7.0f});
        cam->transform()->SetEulerAngles({35.0f, 0.0f, 0.0f});
        auto* camera = cam->AddComponent<Camera>();
        camera->fieldOfView = 50.0f;
        camera->farClipPlane = 200.0f;
        camera->fog = true;
        camera->fogStart = 25.0f;
        camera->fogEnd = 70.0f;
        GameObject* light = GameObject::Create("Light");
        light->transform()->SetEulerAngles({50.0f, 25.0f, 0.0f});
        light->AddComponent<Light>();

        GameObject* track = GameObject::Create("Track");
        for (int i = 0; i < tiles; ++i) {
            GameObject* tile = GameObject::Create("Tile", track);
            tile->transform()->SetLocalPosition({static_cast<float>(i % 5) - 2.0f, -0.25f, static_cast<float>(i / 5)});
            tile->transform()->SetLocalScale({0.98f, 0.5f, 0.98f});
            auto* r = tile->AddComponent<MeshRenderer>();
            r->color = (i / 200) % 2 ? glm::vec4(1.0f, 0.85f, 0.4f, 1.0f) : glm::vec4(0.55f, 0.85f, 1.0f, 1.0f);
        }

        GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>();
        GameObject* plate = GameObject::Create("Level", canvas, true);
        auto* rt = static_cast<RectTransform*>(plate->transform());
        rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rt->SetPivot({0.5f, 1.0f});
        rt->SetAnchoredPosition({0.0f, -60.0f});
        rt->SetSizeDelta({420.0f, 110.0f});
        auto* image = plate->AddComponent<Image>();
        image->sprite = "rounded_rect";
        image->color = {0.15f, 0.35f, 0.95f, 1.0f};
        GameObject* label = GameObject::Create("Text", plate, true);
        static_cast<RectTransform*>(label->transform())->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        static_cast<RectTransform*>(label->transform())->SetSizeDelta({0.0f, 0.0f});
        auto* text = label->AddComponent<Text>();
        text->SetText("Level <color=yellow>3</color>");
        text->fontSize = 64.0f;
        engine.Frame(1.0f / 60.0f);
    }
    ~TrackScene() {
        engine.DestroyAllObjects();
        engine.RemoveSystem(&ui);
    }
};

double gSecondsAt200[2] = {0.0, 0.0};  // by backend: 0 GL, 1 null

// Draws the scene until the benchmark is done; reports frame rate, what was drawn, allocations and the
// ratio to the 200-tile track.
void RunFrames(benchmark::State& state, RenderDevice& device, int backend) {
    const int tiles = static_cast<int>(state.range(0));
    TrackScene scene(tiles);
    SceneRenderer renderer;
    // Warm up: buffers and glyphs, and the frames in which the device prepares its drawing states.
    for (int i = 0; i < 5 || device.statesToPrepare() > 0; ++i) renderer.Draw(device, kWidth, kHeight);
    device.WaitIdle();
    const long long allocsBefore = bench_support::Allocations();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        renderer.Draw(device, kWidth, kHeight);
        device.WaitIdle();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    const double perFrame = seconds / frames;
    state.counters["allocsPerFrame"] = static_cast<double>(bench_support::Allocations() - allocsBefore) / frames;
    state.counters["fps"] = 1.0 / perFrame;
    state.counters["onScreen"] = device.stats().meshInstances;
    state.counters["visited"] = renderer.stats().meshCandidates;
    if (tiles == 200)
        gSecondsAt200[backend] = perFrame;
    else if (gSecondsAt200[backend] > 0.0)
        state.counters["ratioTo200"] = perFrame / gSecondsAt200[backend];
}

void BM_SceneFrameGl(benchmark::State& state) {
    HeadlessGL gl;
    if (!gl.Create(kWidth, kHeight)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    std::unique_ptr<RenderDevice> device = CreateGles3Device();
    if (!device) {
        state.SkipWithError("the GL backend did not start");
        return;
    }
    RunFrames(state, *device, 0);
    state.SetLabel(gl.Describe());
    device.reset();
}
BENCHMARK(BM_SceneFrameGl)->Arg(200)->Arg(100000)->Iterations(150)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SceneFrameNull(benchmark::State& state) {
    NullRenderDevice device;
    RunFrames(state, device, 1);
}
BENCHMARK(BM_SceneFrameNull)->Arg(200)->Arg(100000)->Iterations(3000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
