/*
 * Submits small scenes of meshes, sprites, text, strips and quads to a NullRenderDevice and checks
 * the lists it records: instances, vertices, batches and per-frame counters. The fixture loads two
 * built-in meshes before each test, and Begin opens a frame with a fixed camera, so depths and
 * pixel sizes can be worked out by hand. Draws go between Begin and EndFrame, with Begin2D ahead
 * of sprites and flat text. The batch lists are read after EndFrame, once culling, merging and
 * sorting have had their effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/NullRenderDevice.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

glm::mat4 At(float x, float y, float z) { return glm::translate(glm::mat4(1.0f), {x, y, z}); }

// A left-handed camera at z = -10 looking down +z, like the game's.
class NullDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        cube = device.GetMesh("cube");
        sphere = device.GetMesh("sphere");
        ASSERT_NE(cube, kNoMesh);
        ASSERT_NE(sphere, kNoMesh);
    }
    // Sets the camera that the expected numbers rest on. An object at z lies z + 10 units from the
    // eye, and the view ends at distance 100. With a vertical angle of 50 degrees, the half height
    // seen at distance d is about 0.466 d and the half width at 540 by 960 about 0.262 d, or 2.6
    // units at z = 0. The caller closes the frame with EndFrame.
    void Begin(int w = 540, int h = 960) {
        device.BeginFrame(w, h, {0, 0, 0, 1});
        device.SetCamera(glm::lookAtLH(glm::vec3(0, 0, -10), glm::vec3(0), glm::vec3(0, 1, 0)),
                         glm::perspectiveLH(glm::radians(50.0f), static_cast<float>(w) / h, 0.3f, 100.0f),
                         {0, 0, -10});
    }
    NullRenderDevice device;
    MeshId cube = kNoMesh, sphere = kNoMesh;
};

TEST_F(NullDeviceTest, CallsWithTheSameMeshAndMaterialBecomeOneInstancedDraw) {
    const glm::vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1);
    const MeshId plainSphere = device.CreateMesh(MeshBuilder::Sphere());  // no coarser levels: one mesh at any depth
    Begin();
    // The index picks mesh and colour: i % 4 gives 0 a red sphere, 1 a red cube, 2 a blue sphere
    // and 3 a blue cube, so neighbouring calls never share a mesh. Forty calls make ten instances
    // of each pair. With x below 1 and z below 40, culling takes nothing from the counts.
    for (int i = 0; i < 40; ++i) {
        const glm::mat4 m = At(static_cast<float>(i % 10) * 0.1f, 0, static_cast<float>(i));
        device.DrawMeshInstances(i % 2 ? cube : plainSphere, i % 4 < 2 ? red : blue, true, {&m, 1});
    }
    device.EndFrame();
    const RenderStats& s = device.stats();
    EXPECT_EQ(s.meshBatches, 4);
    EXPECT_EQ(s.meshInstances, 40);
    EXPECT_EQ(s.drawCalls, 4);
    ASSERT_EQ(device.opaqueBatches().size(), 4u);
    uint32_t next = 0;
    for (const MeshBatch& b : device.opaqueBatches()) {
        EXPECT_EQ(b.instanceCount, 10u);
        EXPECT_EQ(b.firstInstance, next) << "batches are contiguous";
        next += b.instanceCount;
        // Inside a batch, instances keep the order they were drawn in.
        for (uint32_t k = 1; k < b.instanceCount; ++k)
            EXPECT_LT(device.instances()[b.firstInstance + k - 1].model[3].z,
                      device.instances()[b.firstInstance + k].model[3].z);
    }
    EXPECT_EQ(s.triangles, 20 * 12 + 20 * static_cast<int>(MeshBuilder::Sphere().triangleCount()));
}

// Draws the same three cubes four times. The half-transparent call lands in the transparent list,
// the unlit and the lit opaque calls form a batch each, and alpha 0 leaves no instances, so 3
// times 3 = 9 remain.
TEST_F(NullDeviceTest, LitFlagTransparencyAndInstanceColoursSplitBatchesAsDrawn) {
    const glm::mat4 m[3] = {At(0, 0, 0), At(1, 0, 0), At(2, 0, 0)};
    const glm::vec4 tints[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    Begin();
    device.DrawMeshInstances(cube, glm::vec4(1, 1, 1, 0.5f), true, m);
    device.DrawMeshInstances(cube, glm::vec4(1), false, m);
    device.DrawMeshInstances(cube, glm::vec4(1), true, m, tints);
    device.DrawMeshInstances(cube, glm::vec4(1, 1, 1, 0), true, m);  // invisible: dropped
    device.EndFrame();
    ASSERT_EQ(device.opaqueBatches().size(), 2u);
    ASSERT_EQ(device.transparentBatches().size(), 1u);
    EXPECT_EQ(device.transparentBatches()[0].firstInstance, 6u) << "transparent instances come after opaque ones";
    // Both opaque batches hold cubes at the same depths, so the lit one is found by its flag,
    // whichever comes first.
    const MeshBatch& lit = device.opaqueBatches()[0].lit ? device.opaqueBatches()[0] : device.opaqueBatches()[1];
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(device.instances()[lit.firstInstance + k].color, tints[k]);
    EXPECT_EQ(device.stats().meshInstances, 9);
}

// Entries 0, 4 and 5 survive. Each instance is judged by its bounding sphere and not by its
// centre: entry 4 has its centre at x = 9, while the half width seen at distance 15 is about 3.9,
// yet its radius of ten times 0.87 reaches into view. The survivors close up in the order given,
// which puts m[4] at index 1.
TEST_F(NullDeviceTest, InstancesOutsideTheViewAreCulled) {
    const glm::mat4 m[] = {
        At(0, 0, 5),                                            // in front
        At(0, 0, -20),                                          // behind the camera
        At(0, 0, 200),                                          // beyond the far plane
        At(60, 0, 5),                                           // far to the side
        glm::scale(At(9, 0, 5), glm::vec3(10.0f)),              // big enough to reach into view
        At(0, 0, -9.5f),                                        // at the camera, within its bounding sphere
    };
    Begin();
    device.DrawMeshInstances(cube, glm::vec4(1), true, m);
    device.EndFrame();
    EXPECT_EQ(device.stats().meshInstances, 3);
    EXPECT_EQ(device.stats().culledInstances, 3);
    ASSERT_EQ(device.instances().size(), 3u);
    EXPECT_EQ(device.instances()[1].model, m[4]);
}

// The winding is derived from the matrices given to SetCamera. A second SetCamera in the same
// frame takes effect at once, so the setting can be read before EndFrame.
TEST_F(NullDeviceTest, HandednessOfTheProjectionPicksTheFrontFace) {
    Begin();
    EXPECT_TRUE(device.settings().frontFaceClockwise);
    device.SetCamera(glm::lookAtRH(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0)),
                     glm::perspectiveRH(glm::radians(50.0f), 0.5f, 0.3f, 100.0f), {0, 0, 10});
    EXPECT_FALSE(device.settings().frontFaceClockwise);
    device.EndFrame();
}

// Each wrong call has to log an error and return, so that the next one can be tried on the same
// device. The order matters: the first two mistakes need a frame that is not open, the sprite
// needs an open frame without a 2D pass, and the PopClip needs that pass with no clip pushed.
TEST_F(NullDeviceTest, MisuseIsLoggedAndDrawsNothing) {
    CaptureLogSink logs;
    const glm::mat4 m = At(0, 0, 0);
    device.DrawMeshInstances(cube, glm::vec4(1), true, {&m, 1});
    EXPECT_TRUE(logs.Has(LogLevel::Error, "outside BeginFrame"));
    device.EndFrame();
    EXPECT_TRUE(logs.Has(LogLevel::Error, "EndFrame without BeginFrame"));

    Begin();
    device.DrawMeshInstances(12345, glm::vec4(1), true, {&m, 1});
    EXPECT_TRUE(logs.Has(LogLevel::Error, "does not exist (12345)"));
    const glm::vec4 twoColors[2] = {glm::vec4(1), glm::vec4(1)};
    device.DrawMeshInstances(cube, glm::vec4(1), true, {&m, 1}, twoColors);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "one instance colour per transform"));
    device.DrawSprite({0, 0, 10, 10}, SpriteShape::Circle, glm::vec4(1));
    EXPECT_TRUE(logs.Has(LogLevel::Error, "before Begin2D"));
    device.Begin2D(540, 960);
    device.PopClip();
    EXPECT_TRUE(logs.Has(LogLevel::Error, "PopClip without a matching PushClip"));
    device.EndFrame();
    EXPECT_EQ(device.stats().meshInstances, 0);
    EXPECT_EQ(device.stats().quads2D, 0);

    CaptureLogSink meshLogs;
    MeshData broken = MeshBuilder::Cube();
    broken.indices[0] = 500;
    EXPECT_EQ(device.CreateMesh(broken), kNoMesh);
    EXPECT_TRUE(meshLogs.Has(LogLevel::Error, "out of range"));
    EXPECT_EQ(device.GetMesh("teapot"), kNoMesh);
    EXPECT_TRUE(meshLogs.Has(LogLevel::Error, "teapot"));
}

TEST_F(NullDeviceTest, MeshesAreSharedByNameAndCanBeDestroyedMidFrame) {
    EXPECT_EQ(device.GetMesh("cube"), cube);
    // The full mesh plus its coarser levels, each a mesh of its own on the device. The sphere has
    // three levels, which makes 4 sphere meshes and, with the cube, 5 alive.
    const int sphereMeshes = 1 + static_cast<int>(MeshLibrary::Lods("sphere").size());
    EXPECT_EQ(device.meshesAlive(), 1 + sphereMeshes);
    const MeshId torus = device.CreateMesh(MeshBuilder::Torus());
    const glm::mat4 m = At(0, 0, 0);
    Begin();
    device.DrawMeshInstances(torus, glm::vec4(1), true, {&m, 1});
    device.DrawMeshInstances(cube, glm::vec4(1), true, {&m, 1});
    // The torus draw is already recorded when its mesh goes away. EndFrame has to leave it out,
    // since the id no longer stands for a mesh.
    device.DestroyMesh(torus);
    device.EndFrame();
    EXPECT_EQ(device.stats().meshBatches, 1) << "a destroyed mesh's draws are dropped";

    CaptureLogSink logs;
    device.DestroyMesh(torus);
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "does not exist"));
    // Destroying a built-in must also clear what is kept under its name; otherwise GetMesh would
    // hand back the dead id instead of loading the cube again.
    device.DestroyMesh(cube);
    const MeshId again = device.GetMesh("cube");
    EXPECT_NE(again, kNoMesh);
    EXPECT_EQ(device.meshesAlive(), 1 + sphereMeshes);
    device.DestroyMesh(sphere);
    EXPECT_EQ(device.meshesAlive(), 1) << "a built-in's levels go with it";
}

// Checks what ends a 2D batch. Sprites bring no font of their own, so they can share a batch with
// text, while a clip change or a second font starts a new one. Quads stay in the order drawn,
// because later ones must cover earlier ones.
TEST_F(NullDeviceTest, SpritesAndTextShareBatchesUntilClipOrFontChanges) {
    auto bold = Font::LoadDefault(FontWeight::Bold);
    auto regular = Font::LoadDefault(FontWeight::Regular);
    ASSERT_TRUE(bold && regular);
    TextStyle style;
    style.size = 40;
    Begin();
    device.Begin2D(1080, 1920);
    device.DrawSprite({0, 1700, 1080, 220}, SpriteShape::RoundedRect, {0.2f, 0.4f, 1, 1});
    device.DrawText(*bold, {0, 1700, 1080, 220}, "Level 3", glm::vec4(1), style);
    device.DrawSprite({900, 1800, 80, 80}, SpriteShape::Coin, glm::vec4(1));  // batch 1
    device.PushClip({100, 100, 400, 400});
    device.DrawSprite({150, 150, 50, 50}, SpriteShape::Star, glm::vec4(1));  // batch 2
    device.DrawSprite({900, 900, 50, 50}, SpriteShape::Star, glm::vec4(1));  // clipped away
    device.PopClip();
    device.DrawText(*regular, {0, 0, 500, 100}, "ok", glm::vec4(1), style);  // batch 3
    // The first font again, but this text cannot rejoin batch 1: that would paint it before what
    // was drawn in between.
    device.DrawText(*bold, {0, 0, 500, 100}, "ok", glm::vec4(1), style);     // batch 4
    device.EndFrame();
    const auto& batches = device.batches2D();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].font, bold.get());
    EXPECT_EQ(batches[0].quadCount, 1u + 6u + 1u) << "panel, 'Level3' glyphs (the space draws nothing), coin";
    EXPECT_TRUE(batches[1].clip);
    EXPECT_EQ(batches[1].quadCount, 1u);
    // Clip rectangles are in canvas units; the scissor is in framebuffer pixels (half here).
    EXPECT_EQ(batches[1].scissor[0], 50);
    EXPECT_EQ(batches[1].scissor[2], 200);
    EXPECT_EQ(batches[2].font, regular.get());
    EXPECT_EQ(batches[3].font, bold.get());
    EXPECT_EQ(device.stats().batches2D, 4);
    EXPECT_EQ(device.stats().drawCalls, 4);
}

// Batches carry feature bits for the shading their quads use. In 3D, the first glyph after plain
// sprites opens a new batch, which keeps text shading off the sprites; in 2D, the bits of sprites,
// shapes and glyphs add up within one batch.
TEST_F(NullDeviceTest, QuadBatchesNameTheShadingTheirQuadsNeed) {
    auto bold = Font::LoadDefault(FontWeight::Bold);
    ASSERT_TRUE(bold);
    TextStyle style;
    style.size = 40;
    Begin();
    const StripPoint3D strip[2] = {{{0, 0, 0}, {0, 0.2f, 0}, glm::vec4(1), 0.0f},
                                   {{0, 0, 1}, {0, 0.2f, 1}, glm::vec4(1), 1.0f}};
    device.DrawStrip3D(strip, SpriteShape::Rect, BlendMode::Additive);
    device.DrawStrip3D(strip, SpriteShape::SoftCircle);
    style.size = 0.5f;
    // A run with empty text and a shape is an inline icon. The bolt needs the atlas alone, so it
    // joins the sprite strip before it, making two quads; the two glyphs then open the batch that
    // the star joins later.
    const TextRun label[] = {{{}, glm::vec4(1), SpriteShape::Bolt}, {"12", glm::vec4(1)}};
    device.DrawText3D(*bold, At(0, 2, 0), label, style);
    const Quad3D q = Quad3D::Billboard({0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0.5f, 0.5f}, 0.0f, glm::vec4(1));
    device.DrawQuads3D({&q, 1}, SpriteShape::Star);
    style.size = 40;
    device.Begin2D(1080, 1920);
    SpriteDraw radial;
    radial.rect = {0, 0, 100, 100};
    radial.shape = SpriteShape::Circle;
    radial.fill = {FillMethod::Radial360, 0.4f};
    device.DrawSprite({0, 1700, 100, 100}, SpriteShape::Coin, glm::vec4(1));
    device.DrawSprite({0, 1500, 100, 100}, SpriteShape::RoundedRect, glm::vec4(1));
    device.DrawText(*bold, {0, 1700, 1080, 220}, "Go", glm::vec4(1), style);
    // The radial sprite lies inside this clip and is drawn. The clip ends the previous batch, so
    // the radial bit stays out of it.
    device.PushClip({0, 0, 500, 500});
    device.DrawSprite(radial);
    device.PopClip();
    device.EndFrame();
    const auto& effects = device.effectBatches();
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0].features, 0) << "a Rect strip is plain colour";
    EXPECT_EQ(effects[1].features, kQuadAtlas) << "a sprite strip and the label's leading icon: sprite-only shading";
    EXPECT_EQ(effects[1].quadCount, 2u);
    EXPECT_EQ(effects[1].font, nullptr);
    EXPECT_EQ(effects[2].features, kQuadAtlas | kQuadText) << "the glyphs, then the star joins them";
    EXPECT_EQ(effects[2].quadCount, 2u + 1u);
    const auto& flat = device.batches2D();
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_EQ(flat[0].features, kQuadAtlas | kQuadShapes | kQuadText);
    EXPECT_EQ(flat[1].features, kQuadShapes | kQuadRadialFill);
}

TEST_F(NullDeviceTest, PlainQuadsAndSampledQuadsKeepBatchesOfTheirOwn) {
    // Particles, then a trail, then particles again, all blended alike: the trail stays plain colour
    // rather than pay for the atlas over its whole length.
    Begin();
    const Quad3D dust = Quad3D::Billboard({0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0.2f, 0.2f}, 0.0f, glm::vec4(1));
    const StripPoint3D trail[2] = {{{0, 0, 0}, {0, 0.2f, 0}, glm::vec4(1), 0.0f},
                                   {{0, 0, 1}, {0, 0.2f, 1}, glm::vec4(1), 1.0f}};
    device.DrawQuads3D({&dust, 1}, SpriteShape::SoftCircle);
    device.DrawStrip3D(trail, SpriteShape::Rect);
    device.DrawStrip3D(trail, SpriteShape::Rect);
    device.DrawQuads3D({&dust, 1}, SpriteShape::SoftCircle);
    device.DrawQuads3D({&dust, 1}, SpriteShape::Star);
    device.EndFrame();
    const auto& effects = device.effectBatches();
    ASSERT_EQ(effects.size(), 3u);
    // The two strips merge into one batch of two quads, and the star joins the particle before it
    // because both sample the atlas. That particle cannot join the first one across the trail
    // without changing the blending order.
    const uint8_t features[] = {kQuadAtlas, 0, kQuadAtlas};
    const uint32_t quads[] = {1, 2, 2};
    for (size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(effects[i].features, features[i]) << "batch " << i;
        EXPECT_EQ(effects[i].quadCount, quads[i]) << "batch " << i;
    }
}

// Fog can be skipped when the whole bounding sphere is closer than the fog's start. The near cube
// reaches to 10 + 0.87, well short of 20, while the far one is at distance 40. Both have the same
// mesh and colour, so the fog flag alone splits them into two batches.
TEST_F(NullDeviceTest, MeshesWhollyInsideTheFogsStartAreBatchedWithoutFog) {
    // The camera stands at z = -10; a unit cube's bounding sphere has a radius of about 0.87.
    const struct Case {
        const char* what;
        bool fogOn;
        bool fogAfterMeshes;
        bool nearFog, farFog;  // the batches of the cube at z = 0 and of the one at z = 30
    } cases[] = {
        {"near inside the start, far past it", true, false, false, true},
        {"no fog: nothing to skip or keep", false, false, false, false},
        {"fog set after the meshes: all keep it", true, true, true, true},
    };
    for (const Case& c : cases) {
        Begin();
        // The case without fog runs right after a frame that had it, so it also shows that fog
        // does not carry over into a new frame.
        if (c.fogOn && !c.fogAfterMeshes) device.SetFog(glm::vec3(1), 20, 60);
        const glm::mat4 near = At(0, 0, 0), far = At(0, 0, 30);
        device.DrawMeshInstances(cube, {1, 0, 0, 1}, true, {&near, 1});
        device.DrawMeshInstances(cube, {1, 0, 0, 1}, true, {&far, 1});
        // When the cubes were drawn, no fog start was known to compare them with, so even the near
        // one keeps the fog.
        if (c.fogAfterMeshes) device.SetFog(glm::vec3(1), 20, 60);
        device.EndFrame();
        const auto& batches = device.opaqueBatches();
        ASSERT_EQ(batches.size(), c.nearFog == c.farFog ? 1u : 2u) << c.what;
        EXPECT_EQ(batches.front().fog, c.nearFog) << c.what << ": near first";
        EXPECT_EQ(batches.back().fog, c.farFog) << c.what;
    }
    // A sphere that only reaches past the start keeps the fog.
    Begin();
    device.SetFog(glm::vec3(1), 10, 60);
    // The centre is at distance 9.5, inside the start at 10, but the sphere reaches to about
    // 10.37. A test of the centre alone would drop the fog.
    const glm::mat4 edge = At(0, 0, -0.5f);
    device.DrawMeshInstances(cube, glm::vec4(1), true, {&edge, 1});
    device.EndFrame();
    ASSERT_EQ(device.opaqueBatches().size(), 1u);
    EXPECT_TRUE(device.opaqueBatches()[0].fog);
}

// Linear fills move the edges of the quad itself; a radial fill keeps the full quad and passes
// amount and origin along in the vertices. The bar covers x 100 to 300 and y 100 to 140, so a
// quarter is 50 units wide.
TEST_F(NullDeviceTest, FillsCutTheQuadOrPassTheSweepToTheShader) {
    Begin();
    device.Begin2D(540, 960);
    SpriteDraw bar;
    bar.rect = {100, 100, 200, 40};
    bar.fill = {FillMethod::Horizontal, 0.25f, 0, true};
    device.DrawSprite(bar);
    bar.fill.origin = 1;
    device.DrawSprite(bar);
    bar.fill = {FillMethod::Vertical, 0.5f, 1, true};
    device.DrawSprite(bar);
    bar.fill = {FillMethod::Radial360, 0.3f, 2, false};
    device.DrawSprite(bar);
    bar.fill = {FillMethod::Horizontal, 0.0f, 0, true};  // empty: nothing
    device.DrawSprite(bar);
    device.EndFrame();
    const auto& v = device.vertices2D();
    // Five draws give four quads, since the empty fill submits nothing, and quad n starts at
    // vertex 4n. In each, vertex 0 is the lower-left corner, vertex 1 lies on the right edge and
    // vertex 2 on the top one.
    ASSERT_EQ(v.size(), 16u);
    EXPECT_FLOAT_EQ(v[0].pos.x, 100.0f);
    EXPECT_FLOAT_EQ(v[1].pos.x, 150.0f);
    EXPECT_FLOAT_EQ(v[4].pos.x, 250.0f);
    EXPECT_FLOAT_EQ(v[5].pos.x, 300.0f);
    EXPECT_FLOAT_EQ(v[8].pos.y, 120.0f) << "vertical fill from the top keeps the upper half";
    EXPECT_FLOAT_EQ(v[10].pos.y, 140.0f);
    EXPECT_EQ(v[12].fill, glm::vec4(1.0f, 0.3f, 2.0f, 0.0f));
    EXPECT_EQ(v[0].fill, glm::vec4(0.0f));
}

// Expects one batch for each kind however the calls are mixed: 2 shadows, 2 + 1 additive quads,
// and 1 + 2 alpha quads, which makes the 8 counted below.
TEST_F(NullDeviceTest, EffectsAndShadowsAreBatchedByBlendMode) {
    Begin();
    const Quad3D q = Quad3D::Billboard({0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0.5f, 0.5f}, 0.0f, glm::vec4(1));
    const Quad3D two[2] = {q, q};
    device.DrawQuads3D(two, SpriteShape::SoftCircle, BlendMode::Additive);
    device.DrawQuads3D({&q, 1}, SpriteShape::Star, BlendMode::Additive);
    device.DrawQuads3D({&q, 1}, SpriteShape::Circle, BlendMode::Alpha);
    device.DrawShadowBlob({0, 0, 0}, 0.6f);
    device.DrawShadowBlob({1, 0, 0}, 0.6f);
    // Alpha goes 1, 1, 0, which is not an even fade, so the middle point has to stay and the strip
    // keeps two quads. With 0.5 in the middle, one quad could stand for both.
    const StripPoint3D strip[3] = {{{0, 0, 0}, {0, 0.2f, 0}, glm::vec4(1), 0.0f},
                                   {{0, 0, 1}, {0, 0.2f, 1}, glm::vec4(1), 0.5f},
                                   {{0, 0, 2}, {0, 0.2f, 2}, glm::vec4(1, 1, 1, 0), 1.0f}};
    device.DrawStrip3D(strip, SpriteShape::SoftCircle);  // sampled like the circle, so it may join it
    device.EndFrame();
    ASSERT_EQ(device.shadowBatches().size(), 1u);
    EXPECT_EQ(device.shadowBatches()[0].quadCount, 2u);
    ASSERT_EQ(device.effectBatches().size(), 2u);
    EXPECT_EQ(device.effectBatches()[0].quadCount, 3u);
    EXPECT_EQ(device.effectBatches()[0].firstQuad, 2u) << "effects follow the shadows in the vertex list";
    EXPECT_EQ(device.effectBatches()[1].quadCount, 3u) << "one alpha quad plus two strip segments";
    EXPECT_EQ(device.stats().quads3D, 8);
    // The billboard's corners go counter-clockwise from the bottom-left.
    EXPECT_EQ(q.corners[0], glm::vec3(-0.25f, 0.75f, 0));
    EXPECT_EQ(q.corners[2], glm::vec3(0.25f, 1.25f, 0));
}

// Each pass covers the whole line before the next one starts, so an outline cannot paint over a
// neighbour's fill. With one glyph and one coin, quads 0 and 1 are the shadow, 2 the outline, 3
// and 4 the fill.
TEST_F(NullDeviceTest, TextDrawsShadowThenOutlineThenFill) {
    const Font* font = Font::Shared(FontWeight::Bold);
    ASSERT_NE(font, nullptr);
    TextStyle style;
    style.size = 48;
    style.outlineWidth = 3;
    style.outlineColor = {0, 0, 0, 1};
    style.shadowOffset = {4, -4};
    style.shadowColor = {0, 0, 0, 0.5f};
    const TextRun runs[] = {{"A", {1, 1, 0, 1}}, {{}, glm::vec4(1), SpriteShape::Coin}};
    Begin();
    device.Begin2D(540, 960);
    device.DrawText(*font, {100, 100, 300, 100}, runs, style);
    device.EndFrame();
    // Shadow: glyph and sprite; outline: glyph only; fill: glyph and sprite.
    const auto& v = device.vertices2D();
    ASSERT_EQ(v.size(), 5u * 4u);
    auto quad = [&](int q) { return &v[q * 4]; };
    EXPECT_FLOAT_EQ(quad(0)->pos.x, quad(3)->pos.x + 4.0f) << "the shadow is offset";
    EXPECT_FLOAT_EQ(quad(0)->pos.y, quad(3)->pos.y - 4.0f);
    EXPECT_EQ(quad(0)->color, PackColor({0, 0, 0, 0.5f}));
    EXPECT_EQ(quad(1)->shape.x, static_cast<float>(QuadMode::Atlas)) << "the sprite's shadow";
    EXPECT_EQ(quad(2)->color, PackColor({0, 0, 0, 1}));
    EXPECT_GT(quad(2)->shape.w, 0.0f) << "the outline pass widens the glyph";
    EXPECT_EQ(quad(3)->color, PackColor({1, 1, 0, 1}));
    EXPECT_EQ(quad(3)->shape.w, 0.0f);
    EXPECT_EQ(quad(4)->color, PackColor(glm::vec4(1)));
    // The same in 3D, where outlines and shadows are in world units.
    Begin();
    style.size = 0.5f;
    style.outlineWidth = 0.03f;
    style.shadowOffset = {0.02f, -0.02f};
    device.DrawText3D(*font, At(0, 0, 0), runs, style);
    device.EndFrame();
    EXPECT_EQ(device.stats().quads3D, 5);
    // Vertex 8 begins quad 2, the outline, and vertex 0 the glyph's shadow. Equal values mean that
    // the shadow is as wide as the outlined letter.
    EXPECT_EQ(device.vertices3D()[8].dilate, device.vertices3D()[0].dilate);
    EXPECT_GT(device.vertices3D()[8].dilate, 0.0f);
}

// Levels are picked per instance from the size on screen, which follows distance and scale
// together. The table fixes where the sphere's thresholds may lie: the first between 69 and 103
// pixels, the second between 26 and 51, the third between 8 and 26. Moving one out of its range
// breaks a case.
TEST_F(NullDeviceTest, BuiltInsSmallOnScreenDrawACoarserLevel) {
    // The camera is 10 units before z = 0; a unit sphere spans about 1029 / distance pixels of 960.
    const auto lods = MeshLibrary::Lods("sphere");
    ASSERT_EQ(lods.size(), 3u);
    const auto full = static_cast<int>(MeshLibrary::Get("sphere")->triangleCount());
    struct Case {
        float z, scale;
        int triangles;
    };
    const Case cases[] = {
        {0.0f, 1.0f, full},                                                 // 103 px
        {5.0f, 1.0f, static_cast<int>(lods[0].mesh.triangleCount())},      // 69 px
        {30.0f, 1.0f, static_cast<int>(lods[1].mesh.triangleCount())},     // 26 px
        {30.0f, 2.0f, static_cast<int>(lods[0].mesh.triangleCount())},     // scaled up: 51 px
        {30.0f, 0.3f, static_cast<int>(lods[2].mesh.triangleCount())},     // scaled down: 8 px
        {-9.9f, 1.0f, full},                                                // around the eye
    };
    for (const Case& c : cases) {
        Begin();
        const glm::mat4 m = glm::scale(At(0, 0, c.z), glm::vec3(c.scale));
        device.DrawMeshInstances(sphere, glm::vec4(1), true, {&m, 1});
        device.EndFrame();
        EXPECT_EQ(device.stats().triangles, c.triangles) << "z " << c.z << " scale " << c.scale;
        EXPECT_EQ(device.stats().meshInstances, 1);
    }
    // One call spanning the levels still ends as one batch per level, in the order drawn.
    std::vector<glm::mat4> row;
    // By the sizes above, 0 and -1 take the full mesh, 30 and 31 the second coarser level and 5
    // the first. The batches hold 2, 2 and 1 instances and begin with 0, 30 and 5.
    for (float z : {0.0f, 30.0f, -1.0f, 31.0f, 5.0f}) row.push_back(At(0, 0, z));
    Begin();
    device.DrawMeshInstances(sphere, glm::vec4(1), true, row);
    device.EndFrame();
    ASSERT_EQ(device.opaqueBatches().size(), 3u);
    for (const MeshBatch& b : device.opaqueBatches()) {
        const float z = device.instances()[b.firstInstance].model[3].z;
        EXPECT_EQ(b.instanceCount, z == 5.0f ? 1u : 2u) << z;
    }
}

// Drawing near surfaces first lets the depth test reject hidden pixels behind them. The distances
// are 50 for red, 20 for blue, and 5 and 30 for the green pair, so the order is green, blue, red.
TEST_F(NullDeviceTest, OpaqueBatchesDrawNearestFirst) {
    // Drawn far to near, each a batch of its own (mesh or colour); the transparent one stays last.
    const glm::mat4 far = At(0, 0, 40), middle = At(1, 0, 10), nearA = At(0, 0, -5), nearB = At(0, 0, 20);
    const glm::vec4 red(1, 0, 0, 1), blue(0, 0, 1, 1);
    Begin();
    device.DrawMeshInstances(cube, red, true, {&far, 1});
    device.DrawMeshInstances(cube, blue, true, {&middle, 1});
    device.DrawMeshInstances(cube, glm::vec4(1, 1, 1, 0.5f), true, {&nearA, 1});
    const glm::mat4 pair[2] = {nearB, nearA};  // a batch counts from its nearest instance
    device.DrawMeshInstances(cube, glm::vec4(0, 1, 0, 1), true, pair);
    device.EndFrame();
    const auto& batches = device.opaqueBatches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(batches[1].color, blue);
    EXPECT_EQ(batches[2].color, red);
    uint32_t next = 0;
    for (const MeshBatch& b : batches) {
        EXPECT_EQ(b.firstInstance, next) << "instances follow their batches";
        next += b.instanceCount;
    }
    EXPECT_EQ(device.instances()[batches[0].firstInstance].model, nearB) << "inside a batch, as drawn";
    ASSERT_EQ(device.transparentBatches().size(), 1u);
    EXPECT_EQ(device.transparentBatches()[0].firstInstance, next);
    EXPECT_EQ(device.instances()[next].model, nearA);
}

TEST_F(NullDeviceTest, MeshLevelsAreCheckedAndForgottenWithTheirMesh) {
    const MeshId base = device.CreateMesh(MeshBuilder::Sphere());
    const MeshId coarse = device.CreateMesh(MeshBuilder::Sphere(6, 4));
    // A level takes over below its pixel size, so at 500 the 100-pixel sphere already uses the
    // coarse mesh.
    const RenderDevice::MeshLod level{coarse, 500.0f};
    device.SetMeshLods(base, {&level, 1});
    const glm::mat4 m = At(0, 0, 0);  // about 100 px
    auto drawn = [&] {
        Begin();
        device.DrawMeshInstances(base, glm::vec4(1), true, {&m, 1});
        device.EndFrame();
        return device.opaqueBatches().empty() ? kNoMesh : device.opaqueBatches()[0].mesh;
    };
    EXPECT_EQ(drawn(), coarse);

    CaptureLogSink logs;
    // Levels run from fine to coarse, so their pixel sizes have to fall; 50 then 80 breaks this
    // and is reported. The base mesh drawn afterwards shows that the earlier 500-pixel level is no
    // longer in force.
    const RenderDevice::MeshLod rising[2] = {{coarse, 50.0f}, {cube, 80.0f}};
    device.SetMeshLods(base, rising);
    EXPECT_TRUE(logs.Has(LogLevel::Error, "falling thresholds"));
    EXPECT_EQ(drawn(), base) << "no level below 50 px covers a 100 px sphere";

    device.SetMeshLods(base, {&level, 1});
    device.DestroyMesh(coarse);
    // Freed ids are handed out again. A level list that still held the old id would now draw a
    // torus in place of the sphere.
    const MeshId reused = device.CreateMesh(MeshBuilder::Torus());
    EXPECT_EQ(reused, coarse) << "the id comes back";
    EXPECT_EQ(drawn(), base) << "a destroyed level is forgotten, not drawn as the mesh that took its id";
}

// An inner point can be left out when its neighbours reproduce it by even interpolation of place
// and colour. The points that stay give the quads: 0 and 40 make one; 0, 20 and 40 make two; 0, 9,
// 10, 11 and 40 make four.
TEST_F(NullDeviceTest, StraightEvenRunsOfAStripBecomeOneQuad) {
    // A 41-point strip along z; each case bends or unevens it somewhere.
    struct Case {
        const char* what;
        int bendAt = -1;     // from here on the strip turns towards +x
        int bumpAt = -1;     // this point's alpha leaves the even fade
        int shiftAt = -1;    // this point moves along the strip (uneven spacing)
        uint32_t quads;
    };
    const Case cases[] = {
        {"straight, evenly spaced, linear fade", -1, -1, -1, 1},
        {"a corner", 20, -1, -1, 2},
        {"a step in colour: the point and its neighbours stay", -1, 10, -1, 4},
        {"uneven spacing: the same", -1, -1, 30, 4},
    };
    for (const Case& c : cases) {
        std::vector<StripPoint3D> points;
        for (int i = 0; i <= 40; ++i) {
            const float t = static_cast<float>(i) / 40.0f;
            glm::vec3 p(0.0f, 0.0f, static_cast<float>(i) * 0.1f);
            // Past the corner x grows by the same 0.1 per point while z stays at 2, so the spacing
            // is even and the direction alone changes.
            if (c.bendAt >= 0 && i > c.bendAt) p = {static_cast<float>(i - c.bendAt) * 0.1f, 0.0f, c.bendAt * 0.1f};
            if (i == c.shiftAt) p.z += 0.05f;
            glm::vec4 color(1.0f, 0.5f, 0.2f, 1.0f - t);
            // At point 10 the fade gives 0.75, raised here to 0.95. Points 9 and 11 are then no
            // longer halfway between their neighbours.
            if (i == c.bumpAt) color.a += 0.2f;
            points.push_back({p - glm::vec3(0.05f, 0, 0), p + glm::vec3(0.05f, 0, 0), color, t});
        }
        Begin();
        device.DrawStrip3D(points, SpriteShape::Rect);
        device.EndFrame();
        ASSERT_EQ(device.effectBatches().size(), 1u) << c.what;
        EXPECT_EQ(device.effectBatches()[0].quadCount, c.quads) << c.what;
        // The quads still run end to end: first point to last.
        const auto& v = device.vertices3D();
        EXPECT_EQ(v.front().pos, points.front().left) << c.what;
        EXPECT_EQ(v[v.size() - 2].pos, points.back().right) << c.what;
    }
}

// Repeats one frame with meshes, effects, text, clipping and fog. The tiles, text runs and style
// are built outside it, so the allocations counted are those of the device calls.
TEST_F(NullDeviceTest, ASteadyFrameAllocatesNothing) {
    auto font = Font::LoadDefault(FontWeight::Bold);
    ASSERT_TRUE(font);
    std::vector<glm::mat4> tiles;
    for (int i = 0; i < 200; ++i) tiles.push_back(At(static_cast<float>(i % 5) - 2.0f, -1, static_cast<float>(i)));
    const TextRun runs[] = {{"Money ", glm::vec4(1)}, {{}, glm::vec4(1), SpriteShape::Coin}, {"150"}};
    TextStyle style;
    style.outlineWidth = 3;
    style.shadowOffset = {2, -2};
    auto frame = [&] {
        Begin();
        device.SetSky({0.3f, 0.6f, 1}, {0.8f, 0.9f, 1});
        device.SetFog({0.8f, 0.9f, 1}, 20, 60);
        for (size_t i = 0; i < tiles.size(); ++i)
            device.DrawMeshInstances(i % 3 ? cube : sphere, glm::vec4(1), true, {&tiles[i], 1});
        device.DrawShadowBlob({0, -1, 2}, 0.5f);
        const Quad3D q = Quad3D::Billboard({0, 1, 3}, {1, 0, 0}, {0, 1, 0}, {1, 1}, 0.3f, glm::vec4(1));
        device.DrawQuads3D({&q, 1}, SpriteShape::SoftCircle, BlendMode::Additive);
        device.DrawText3D(*font, At(0, 2, 4), runs, style);
        device.Begin2D(1080, 1920);
        device.DrawSprite({0, 1700, 1080, 220}, SpriteShape::RoundedRect, {0.2f, 0.4f, 1, 1});
        device.PushClip({0, 0, 540, 540});
        device.DrawText(*font, {0, 1700, 1080, 220}, runs, style);
        device.PopClip();
        device.EndFrame();
    };
    // Three warm-up frames let the buffers grow to size; a device that gave up its storage between
    // frames would allocate again below.
    for (int i = 0; i < 3; ++i) frame();
    testing_support::StartCountingAllocations();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    EXPECT_GT(device.stats().meshInstances, 0);
}

}  // namespace
}  // namespace engine
