// Frame cost of a track of instanced cubes at the phone's half resolution (540x960), drawn headless
// through EGL (Mesa llvmpipe here), with the sky, fog and a small canvas on top. The null backend's
// variant measures the front end alone: recording, culling and batching. allocs_per_frame counts heap
// allocations while drawing (this program's threads; the GL driver's through operator new too): 0.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/support/AllocCounter.h"
#include "engine/render/Font.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/gles3/Gles3Device.h"
#include "engine/render/headless/HeadlessGL.h"

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;

// Tiles five across and as long as needed, in two alternating colour sections, drawn one call per tile
// as a scene walker would.
struct TrackScene {
    std::vector<glm::mat4> tiles;
    std::vector<glm::vec4> colors;
    std::unique_ptr<Font> font = Font::LoadDefault(FontWeight::Bold);

    explicit TrackScene(int count) {
        for (int i = 0; i < count; ++i) {
            const float x = static_cast<float>(i % 5) - 2.0f, z = static_cast<float>(i / 5);
            tiles.push_back(glm::scale(glm::translate(glm::mat4(1.0f), {x, -0.25f, z}), {0.98f, 0.5f, 0.98f}));
            colors.push_back((i / 40) % 2 ? glm::vec4(1.0f, 0.85f, 0.4f, 1.0f) : glm::vec4(0.55f, 0.85f, 1.0f, 1.0f));
        }
    }

    void Draw(RenderDevice& d) const {
        d.BeginFrame(kWidth, kHeight, {0, 0, 0, 1});
        const glm::vec3 eye(0, 6, -7);
        d.SetCamera(glm::lookAtLH(eye, glm::vec3(0, 0, 3), glm::vec3(0, 1, 0)),
                    glm::perspectiveLH(glm::radians(50.0f), static_cast<float>(kWidth) / kHeight, 0.3f, 200.0f), eye);
        d.SetSky({0.25f, 0.55f, 0.95f}, {0.75f, 0.88f, 1.0f});
        d.SetFog({0.75f, 0.88f, 1.0f}, 20.0f, 60.0f);
        const MeshId cube = d.GetMesh("cube");
        for (size_t i = 0; i < tiles.size(); ++i) d.DrawMeshInstances(cube, colors[i], true, {&tiles[i], 1});
        d.DrawShadowBlob({0, 0, 0}, 0.6f);
        d.Begin2D(1080, 1920);
        d.DrawSprite({340, 1760, 400, 110}, SpriteShape::RoundedRect, {0.15f, 0.35f, 0.95f, 1});
        if (font) {
            TextStyle style;
            style.size = 64;
            style.align = TextAlign::Center;
            style.verticalAlign = TextVAlign::Middle;
            d.DrawText(*font, {340, 1760, 400, 110}, "Level 3", glm::vec4(1), style);
        }
        d.EndFrame();
    }
};

void BM_GlFrame(benchmark::State& state) {
    HeadlessGL gl;
    if (!gl.Create(kWidth, kHeight)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    auto device = CreateGles3Device();
    if (!device) {
        state.SkipWithError("the GL backend did not start");
        return;
    }
    const TrackScene scene(static_cast<int>(state.range(0)));
    // Warm up: buffer sizes, and the frames in which the device prepares its drawing states.
    for (int i = 0; i < 3 || device->statesToPrepare() > 0; ++i) scene.Draw(*device);
    device->WaitIdle();
    const long long before = bench_support::Allocations();
    for (auto _ : state) {
        scene.Draw(*device);
        device->WaitIdle();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = device->stats().drawCalls;
    state.counters["instances"] = device->stats().meshInstances;
    state.SetLabel(gl.Describe());
    device.reset();
}
BENCHMARK(BM_GlFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecordFrame(benchmark::State& state) {
    NullRenderDevice device;
    const TrackScene scene(static_cast<int>(state.range(0)));
    scene.Draw(device);
    const long long before = bench_support::Allocations();
    for (auto _ : state) scene.Draw(device);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["instances"] = device.stats().meshInstances;
    state.counters["culled"] = device.stats().culledInstances;
}
BENCHMARK(BM_RecordFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
