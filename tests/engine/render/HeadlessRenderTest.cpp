// Pictures drawn through EGL with no display: pixels where they should be, byte-identical reruns,
// PNG output, both GL flavours.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/PngWriter.h"
#include "engine/render/gles3/Gles3Device.h"
#include "engine/render/headless/HeadlessGL.h"
#include "tests/engine/render/RenderPicture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// Renders small pictures into an off-screen GL context, copies the pixels back and checks them
// against thresholds, other pictures or colours worked out on the CPU. Tests on HeadlessRenderTest
// share one context, device and font, while those on HeadlessContextTest build their own. A frame
// runs from BeginFrame through camera, sky and 3D draws, then Begin2D and the canvas draws, to
// EndFrame, and Read comes before the next frame starts. DrawFixture and ExpectFixturePixels are a
// pair: changing the picture means changing the sample points too. Image row 0 is the bottom of
// the picture.
constexpr int kW = 180, kH = 320;

using Image = Picture;

Image Read(RenderDevice& device, int w, int h) { return ReadPicture(device, w, h); }

// Returns the view matrix and writes the projection through proj. Both are left-handed, so +z runs
// into the screen and an eye at z = -4 sees the side of the origin that faces -z. Geometry nearer
// than 0.3 or farther than 100 is clipped.
glm::mat4 LeftHandedCamera(glm::vec3 eye, glm::vec3 target, float aspect, glm::mat4* proj) {
    *proj = glm::perspectiveLH(glm::radians(50.0f), aspect, 0.3f, 100.0f);
    return glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
}

// The reference picture: sky, a red lit cube in the middle, a blue panel at the top with white text.
void DrawFixture(RenderDevice& d, const Font& font, int w, int h) {
    d.BeginFrame(w, h, {0, 0, 0, 1});
    glm::mat4 proj;
    // Nearly level, so the top of the frame looks above the horizon.
    const glm::vec3 eye(0, 0.8f, -4.0f);
    // The cast comes before the division because 180 / 320 in integers is 0, which would ruin the
    // projection.
    d.SetCamera(LeftHandedCamera(eye, glm::vec3(0), static_cast<float>(w) / h, &proj), proj, eye);
    d.SetLight({-0.3f, -1.0f, 0.45f}, {0.62f, 0.6f, 0.56f}, {0.45f, 0.48f, 0.54f});
    d.SetSky({0.25f, 0.55f, 0.95f}, {0.75f, 0.88f, 1.0f});
    d.SetFog({0.75f, 0.88f, 1.0f}, 30.0f, 80.0f);
    // Turned 30 degrees about the vertical so that two side faces show, while the cube stays
    // centred on the pixel that ExpectFixturePixels samples.
    const glm::mat4 cube = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 1, 0));
    d.DrawMeshInstances(d.GetMesh("cube"), {0.9f, 0.12f, 0.1f, 1.0f}, true, {&cube, 1});
    d.Begin2D(static_cast<float>(w), static_cast<float>(h));
    // Canvas units equal pixels here and y grows upwards. At 180x320 the panel covers x 18 to 162
    // and y 256 to 304, and the text, 25.6 high, is centred in it.
    const Rect panel{w * 0.1f, h * 0.8f, w * 0.8f, h * 0.15f};
    d.DrawSprite(panel, SpriteShape::RoundedRect, {0.15f, 0.35f, 0.95f, 1.0f});
    TextStyle style;
    style.size = h * 0.08f;
    style.align = TextAlign::Center;
    style.verticalAlign = TextVAlign::Middle;
    d.DrawText(font, panel, "SNACK", glm::vec4(1.0f), style);
    d.EndFrame();
}

class HeadlessRenderTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. If the context cannot be created, device_ and
    // font_ stay null and gl_ stays not ready, which SetUp turns into a failure of the test. The
    // smart pointers give up ownership here, so TearDownTestSuite has to delete the raw pointers.
    static void SetUpTestSuite() {
        gl_ = new HeadlessGL();
        if (!gl_->Create(kW, kH)) return;
        device_ = CreateGles3Device().release();
        font_ = Font::LoadDefault(FontWeight::Bold).release();
    }
    static void TearDownTestSuite() {
        delete font_;
        // The device releases GL objects, which needs its own context to be current. So the
        // context is made current first, the device goes next and the context last. After a failed
        // start the device pointer is null and its delete does nothing.
        if (gl_->isReady()) gl_->MakeCurrent();
        delete device_;
        delete gl_;
        font_ = nullptr;
        device_ = nullptr;
        gl_ = nullptr;
    }
    // A fatal failure here keeps the test body from running, so bodies use the three pointers
    // without checking them. The context is made current again for each test because GL calls go
    // to whichever context the thread has current.
    void SetUp() override {
        ASSERT_TRUE(gl_->isReady()) << "no headless GL context";
        ASSERT_NE(device_, nullptr);
        ASSERT_NE(font_, nullptr);
        ASSERT_TRUE(gl_->MakeCurrent());
    }
    // Static because gtest builds a new fixture object for each test, while these live as long as
    // the suite. State left in the device by one test is therefore seen by the next.
    static HeadlessGL* gl_;
    static RenderDevice* device_;
    static Font* font_;
};
HeadlessGL* HeadlessRenderTest::gl_ = nullptr;
RenderDevice* HeadlessRenderTest::device_ = nullptr;
Font* HeadlessRenderTest::font_ = nullptr;

// Sample points are fractions of the image size and the limits are loose, so one check serves the
// plain, multisampled and desktop GL pictures although their bytes may differ.
void ExpectFixturePixels(const Image& img) {
    const int w = img.w, h = img.h;
    const glm::ivec4 centre = img.At(w / 2, h / 2);
    EXPECT_GT(centre.r, 110) << "the cube is red";
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);
    EXPECT_EQ(centre.a, 255);
    // At 180x320 this is pixel (23, 280): just inside the panel's left edge at 18, halfway up it,
    // and left of the centred word, so it shows panel colour and not a glyph.
    const glm::ivec4 panel = img.At(static_cast<int>(w * 0.13f), static_cast<int>(h * 0.875f));
    EXPECT_GT(panel.b, 200) << "the panel is blue";
    EXPECT_LT(panel.r, 70);
    int white = 0;
    for (int y = static_cast<int>(h * 0.8f); y < static_cast<int>(h * 0.95f); ++y)
        for (int x = static_cast<int>(w * 0.1f); x < static_cast<int>(w * 0.9f); ++x) {
            const glm::ivec4 p = img.At(x, y);
            // The comparison yields 0 or 1, so white counts pixels. The panel has about 144 x 48 =
            // 6912 of them, and 150 is a low bar that still fails when no text is drawn.
            white += p.r > 220 && p.g > 220 && p.b > 220;
        }
    EXPECT_GT(white, 150) << "white text on the panel";
    // The top left corner is clear of cube and panel. The bottom left one sampled below looks
    // under the horizon, where the sky has its horizon colour: channel sum 2.63 against 1.75 for
    // the top colour.
    const glm::ivec4 sky = img.At(2, h - 2);
    EXPECT_GT(sky.b, sky.r) << "a blue sky behind";
    EXPECT_GT(sky.b, 200);
    const glm::ivec4 low = img.At(2, 2);
    EXPECT_GT(low.r + low.g + low.b, sky.r + sky.g + sky.b) << "lighter towards the horizon";
}

TEST_F(HeadlessRenderTest, FixtureShowsCubePanelTextAndSky) {
    DrawFixture(*device_, *font_, kW, kH);
    ExpectFixturePixels(Read(*device_, kW, kH));
    // Reading the pixels back leaves the counters alone, so they still describe the frame just
    // drawn.
    EXPECT_EQ(device_->stats().meshBatches, 1);
    EXPECT_EQ(device_->stats().batches2D, 1);
    EXPECT_EQ(device_->stats().drawCalls, 3) << "cube, sky, and the whole canvas in one batch";
}

TEST_F(HeadlessRenderTest, SameDrawsGiveTheSameBytes) {
    DrawFixture(*device_, *font_, kW, kH);
    const Image first = Read(*device_, kW, kH);
    // Something else in between must leave no trace.
    device_->BeginFrame(kW, kH, {1, 1, 0, 1});
    device_->Begin2D(kW, kH);
    // This frame differs in clear colour, shape and lack of a 3D scene, so state that leaked from
    // it into the next fixture would change some byte.
    device_->DrawSprite({0, 0, 90, 90}, SpriteShape::Star, glm::vec4(1));
    device_->EndFrame();
    DrawFixture(*device_, *font_, kW, kH);
    const Image second = Read(*device_, kW, kH);
    EXPECT_TRUE(first.rgba == second.rgba);
}

TEST_F(HeadlessRenderTest, ShapesFirstShownInALaterFrameArriveInTheTexture) {
    // The atlas paints a cell when a shape is first asked for; the device copies it before that frame draws.
    DrawFixture(*device_, *font_, kW, kH);
    for (SpriteShape shape : {SpriteShape::Star, SpriteShape::Check}) {
        SCOPED_TRACE(std::string(SpriteShapeName(shape)));
        device_->BeginFrame(kW, kH, {0, 0, 0, 1});
        device_->Begin2D(kW, kH);
        device_->DrawSprite({0, 0, static_cast<float>(kW), static_cast<float>(kH)}, shape, glm::vec4(1));
        device_->EndFrame();
        const Image img = Read(*device_, kW, kH);
        int lit = 0;
        // Every fourth pixel both ways gives 45 x 80 = 3600 samples, and the shape must light more
        // than a tenth of them, 360. A cell missing from the texture would leave the frame black.
        for (int y = 0; y < kH; y += 4)
            for (int x = 0; x < kW; x += 4) lit += img.At(x, y).g > 200;
        EXPECT_GT(lit, kW * kH / 16 / 10) << "the shape covers a good part of the frame in white";
    }
}

TEST_F(HeadlessRenderTest, PngHasTheTopRowFirst) {
    DrawFixture(*device_, *font_, kW, kH);
    const Image img = Read(*device_, kW, kH);
    const testing_support::TempDir scratch;
    const auto& dir = scratch.path();
    const std::string path = (dir / "fixture.png").string();
    ASSERT_TRUE(PngWriter::Write(path, kW, kH, img.rgba));
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes the loader return RGBA whatever the file stores, which the index
    // arithmetic below relies on. The buffer belongs to the loader and is freed with
    // stbi_image_free.
    stbi_uc* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    size_t mismatches = 0;
    // PNG rows run from the top and image rows from the bottom, so file row 0 is compared with
    // image row 319. Mismatches are summed to give one failure instead of one for each byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k)
                mismatches += png[(static_cast<size_t>(y) * w + x) * 4 + k] != img.At(x, h - 1 - y)[k];
    EXPECT_EQ(mismatches, 0u);
    stbi_image_free(png);
    // The file holds exactly the bytes Encode makes.
    std::ifstream written(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
    EXPECT_EQ(file, PngWriter::Encode(kW, kH, img.rgba));

    CaptureLogSink logs;
    // 100 bytes are far short of the 180 * 320 * 4 = 230400 the size calls for, so Write must
    // refuse and log it. The second failure comes from a directory that was never created.
    EXPECT_FALSE(PngWriter::Write(path, kW, kH, std::span<const uint8_t>(img.rgba).first(100)));
    EXPECT_TRUE(logs.Has(LogLevel::Error, "needs"));
    EXPECT_FALSE(PngWriter::Write((dir / "missing" / "x.png").string(), kW, kH, img.rgba));
    EXPECT_TRUE(logs.Has(LogLevel::Error, "cannot open"));
}

// Changing handedness mirrors the picture left to right, which reverses the winding of a triangle
// on screen. A device with one fixed front-face rule would pass two of these cases and fail the
// other two.
TEST_F(HeadlessRenderTest, BackFacesAreCulledUnderEitherHandedness) {
    // A quad faces -z. Seen from -z it shows; from +z it is culled, with left- and right-handed cameras.
    struct Case {
        const char* what;
        bool leftHanded;
        float eyeZ;
        bool visible;
    };
    const Case cases[] = {{"LH front", true, -3, true}, {"LH back", true, 3, false},
                          {"RH front", false, -3, true}, {"RH back", false, 3, false}};
    const MeshId quad = device_->GetMesh("quad");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 eye(0, 0, c.eyeZ);
        const float aspect = static_cast<float>(kW) / kH;
        const glm::mat4 view = c.leftHanded ? glm::lookAtLH(eye, glm::vec3(0), glm::vec3(0, 1, 0))
                                            : glm::lookAtRH(eye, glm::vec3(0), glm::vec3(0, 1, 0));
        const glm::mat4 proj = c.leftHanded ? glm::perspectiveLH(glm::radians(50.0f), aspect, 0.1f, 50.0f)
                                            : glm::perspectiveRH(glm::radians(50.0f), aspect, 0.1f, 50.0f);
        device_->BeginFrame(kW, kH, {0, 0, 0, 1});
        device_->SetCamera(view, proj, eye);
        const glm::mat4 m(1.0f);
        device_->DrawMeshInstances(quad, {0, 1, 0, 1}, false, {&m, 1});
        device_->EndFrame();
        const glm::ivec4 p = Read(*device_, kW, kH).At(kW / 2, kH / 2);
        // The quad is drawn unlit in pure green over black, so the centre pixel is exactly 255 or
        // 0 and needs no tolerance.
        EXPECT_EQ(p.g, c.visible ? 255 : 0);
    }
}

TEST_F(HeadlessRenderTest, FillsClipsAndShapesLandOnTheRightPixels) {
    device_->BeginFrame(kW, kH, {0, 0, 0, 1});
    device_->Begin2D(kW, kH);
    SpriteDraw bar;
    bar.rect = {10, 10, 100, 20};
    // Half of a bar 100 wide from x = 10 fills up to x = 60, so the checks below read x = 20 as
    // filled and x = 80 as empty.
    bar.fill = {FillMethod::Horizontal, 0.5f, 0, true};
    device_->DrawSprite(bar);
    SpriteDraw dial;
    // The dial's centre is (60, 140) and its radius 40. The three samples lie 15 pixels off the
    // centre in both directions, well inside the circle, so an empty one is empty because of the
    // fill and not the shape.
    dial.rect = {20, 100, 80, 80};
    dial.shape = SpriteShape::Circle;
    dial.fill = {FillMethod::Radial360, 0.25f, 2, true};  // from the top, clockwise: the top-right quarter
    device_->DrawSprite(dial);
    // The clip covers x 120 to 150 and y 200 to 230, and the sprite is larger. The sample at (110,
    // 215) is inside the sprite but outside the clip, so it is black only if clipping works.
    // PopClip must follow, or the ring would be clipped too.
    device_->PushClip({120, 200, 30, 30});
    device_->DrawSprite({100, 180, 80, 80}, SpriteShape::Rect, glm::vec4(1));
    device_->PopClip();
    SpriteDraw ring;
    // Centre (140, 70), outer radius 30, band 6 wide: the band runs from 24 to 30. The sample at x
    // = 113 is about 27 out and hits it, while (111, 41) is about 41 out and misses.
    ring.rect = {110, 40, 60, 60};
    ring.shape = SpriteShape::Ring;
    ring.border = 6;
    device_->DrawSprite(ring);
    device_->EndFrame();
    const Image img = Read(*device_, kW, kH);
    EXPECT_EQ(img.At(20, 20).r, 255) << "filled half of the bar";
    EXPECT_EQ(img.At(80, 20).r, 0) << "empty half of the bar";
    EXPECT_EQ(img.At(75, 155).r, 255) << "top-right quarter of the dial";
    EXPECT_EQ(img.At(45, 155).r, 0) << "top-left quarter stays empty";
    EXPECT_EQ(img.At(75, 125).r, 0) << "bottom-right quarter stays empty";
    EXPECT_EQ(img.At(135, 215).r, 255) << "inside the clip";
    EXPECT_EQ(img.At(110, 215).r, 0) << "outside the clip";
    EXPECT_EQ(img.At(140, 70).r, 0) << "the ring is hollow";
    EXPECT_EQ(img.At(113, 70).r, 255) << "the ring's band";
    EXPECT_EQ(img.At(111, 41).r, 0) << "the ring's bounding corner stays empty";
}

TEST_F(HeadlessRenderTest, FogShadowsAndGlowsChangeTheScene) {
    // Draws one frame with the chosen extras and returns its pixels. The camera and ground stay
    // the same when far is false, so the centre pixel shows the same ground point in those
    // pictures and they can be compared directly.
    auto draw = [&](bool far, bool shadow, bool glow) {
        device_->BeginFrame(kW, kH, {0, 0, 0, 1});
        glm::mat4 proj;
        const glm::vec3 eye(0, 3, -6);
        device_->SetCamera(LeftHandedCamera(eye, glm::vec3(0), static_cast<float>(kW) / kH, &proj), proj, eye);
        device_->SetFog({0.5f, 0.7f, 1.0f}, 5.0f, 10.0f);
        // The far ground sits 40 down and 60 ahead, about 79 units from the eye. That is beyond
        // the fog's end at 10 yet before the far plane at 100, so it is drawn and fully fogged.
        const glm::mat4 ground = glm::translate(glm::mat4(1.0f), glm::vec3(0, far ? -40 : 0, far ? 60 : 0));
        device_->DrawMeshInstances(device_->GetMesh("plane"), glm::vec4(0.8f, 0.8f, 0.8f, 1), false, {&ground, 1});
        if (shadow) device_->DrawShadowBlob({0, 0, 0}, 1.0f, 0.5f);
        if (glow) {
            // The ray through the frame's centre passes z = -1 at a height of 0.5, which is within
            // this quad, so the glow lies in front of the ground at the sampled pixel.
            const Quad3D q = Quad3D::Billboard({0, 1, -1}, {1, 0, 0}, {0, 1, 0}, {2, 2}, 0, {1, 0.5f, 0, 1});
            device_->DrawQuads3D({&q, 1}, SpriteShape::SoftCircle, BlendMode::Additive);
        }
        device_->EndFrame();
        return Read(*device_, kW, kH);
    };
    // Where the camera looks at the ground's centre.
    const glm::ivec4 plain = draw(false, false, false).At(kW / 2, kH / 2);
    const glm::ivec4 shaded = draw(false, true, false).At(kW / 2, kH / 2);
    const glm::ivec4 glowing = draw(false, false, true).At(kW / 2, kH / 2);
    EXPECT_LT(shaded.r, plain.r - 40) << "the blob darkens the ground";
    EXPECT_GT(glowing.r, plain.r) << "additive glow brightens";
    // Far away the ground takes the fog's colour.
    const Image farImg = draw(true, false, false);
    glm::ivec4 fogged(0);
    // Climbs the centre column to the first pixel that is not black. No sky is set, so the
    // background stays at the black clear colour. Alpha 0 means nothing found yet, and a column
    // without ground leaves zeros, which fail the checks below.
    for (int y = 0; y < kH && fogged.a == 0; ++y) {
        const glm::ivec4 p = farImg.At(kW / 2, y);
        if (p.r + p.g + p.b > 0) fogged = p;
    }
    // The fog colour times 255: 0.5 gives 127.5, 0.7 gives 178.5 and 1.0 gives 255. Two steps of
    // slack allow for rounding.
    EXPECT_NEAR(fogged.r, 128, 2);
    EXPECT_NEAR(fogged.g, 179, 2);
    EXPECT_NEAR(fogged.b, 255, 2);
}

TEST_F(HeadlessRenderTest, OutlinedTextHasADarkRimAroundLightGlyphs) {
    TextStyle style;
    style.size = 48;
    style.align = TextAlign::Center;
    style.verticalAlign = TextVAlign::Middle;
    style.outlineWidth = 4;
    style.outlineColor = {0, 0, 0, 1};
    // Mid grey, about 128, is neither yellow nor dark by the tests below, so both counts come from
    // the text alone.
    device_->BeginFrame(kW, kH, {0.5f, 0.5f, 0.5f, 1});
    device_->Begin2D(kW, kH);
    device_->DrawText(*font_, {0, 0, kW, kH}, "+25", {1, 0.9f, 0.1f, 1}, style);
    device_->EndFrame();
    const Image img = Read(*device_, kW, kH);
    int yellow = 0, dark = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::ivec4 p = img.At(x, y);
            yellow += p.r > 240 && p.g > 210 && p.b < 60;
            dark += p.r < 20 && p.g < 20 && p.b < 20;
        }
    EXPECT_GT(yellow, 300);
    EXPECT_GT(dark, 300);
}

// Pixels whose colour differs by more than `tolerance` in some channel.
int DifferingPixels(const Image& a, const Image& b, int tolerance) {
    int n = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const glm::ivec4 d = glm::abs(a.At(x, y) - b.At(x, y));
            n += std::max({d.r, d.g, d.b, d.a}) > tolerance;
        }
    return n;
}

TEST_F(HeadlessRenderTest, CoarserLevelsLookLikeTheFullMeshAtTheirSize) {
    const MeshId full = device_->CreateMesh(*MeshLibrary::Get("sphere"));  // the same mesh without levels
    const MeshId withLevels = device_->GetMesh("sphere");
    // Returns the picture together with the triangle count of the same frame, since the next frame
    // replaces the counters. From about 20 units away the 320 rows span some 18.7 units, roughly
    // 17 pixels a unit, so scale 3 gives 51 pixels and 1.4 gives 24.
    auto draw = [&](MeshId mesh, float scale) {
        device_->BeginFrame(kW, kH, {0.2f, 0.2f, 0.2f, 1});
        glm::mat4 proj;
        const glm::vec3 eye(0, 2, -20);
        device_->SetCamera(LeftHandedCamera(eye, glm::vec3(0), static_cast<float>(kW) / kH, &proj), proj, eye);
        const glm::mat4 m = glm::scale(glm::mat4(1.0f), glm::vec3(scale));
        device_->DrawMeshInstances(mesh, {0.95f, 0.55f, 0.1f, 1}, true, {&m, 1});
        device_->EndFrame();
        return std::pair(Read(*device_, kW, kH), device_->stats().triangles);
    };
    // Bounding spheres of about 51 and 24 pixels: the first and second coarser levels.
    for (float scale : {3.0f, 1.4f}) {
        const auto [reference, fullTriangles] = draw(full, scale);
        const auto [coarse, triangles] = draw(withLevels, scale);
        EXPECT_LT(triangles, fullTriangles / 2) << scale;
        // The background's red is 0.2 * 255 = 51, so a limit of 60 picks out the sphere. The
        // allowed difference then grows with the area covered, and the lower bound stops an empty
        // picture from passing.
        const int covered = reference.Count(0, 0, kW, kH, [](glm::ivec4 p) { return p.r > 60; });
        EXPECT_GT(covered, 250) << scale;
        // Only a few pixels of the rim turn over; the shading inside is the same.
        EXPECT_LT(DifferingPixels(reference, coarse, 24), covered / 16) << "scale " << scale;
    }
    // CreateMesh made this mesh for the test alone, so it is destroyed here. The one from GetMesh
    // is looked up by name and left in place for other tests.
    device_->DestroyMesh(full);
}

TEST_F(HeadlessRenderTest, AMergedStripDrawsLikeItsSegments) {
    // A fading ribbon along the ground, drawn whole (merged into one quad) and as one strip per segment.
    std::vector<StripPoint3D> points;
    // 61 points make 60 segments along a straight line from z = -3 to z = 6. Width is constant and
    // alpha falls evenly from 0.9 to 0, so one quad can stand for the whole ribbon.
    for (int i = 0; i <= 60; ++i) {
        const float t = static_cast<float>(i) / 60.0f;
        const glm::vec3 p(0.5f, 0.0f, -3.0f + 9.0f * t);
        points.push_back({p - glm::vec3(0.2f, 0, 0), p + glm::vec3(0.2f, 0, 0), {1.0f, 0.4f, 0.7f, 0.9f * (1 - t)}, t});
    }
    auto draw = [&](bool whole) {
        device_->BeginFrame(kW, kH, {0.1f, 0.3f, 0.9f, 1});
        glm::mat4 proj;
        const glm::vec3 eye(0, 3, -6);
        device_->SetCamera(LeftHandedCamera(eye, glm::vec3(0, 0, 2), static_cast<float>(kW) / kH, &proj), proj, eye);
        device_->SetFog({0.75f, 0.88f, 1.0f}, 4.0f, 14.0f);
        if (whole) {
            device_->DrawStrip3D(points, SpriteShape::SoftCircle);
        } else {
            // Neighbouring strips share a point: segment i uses points i and i + 1. Writing i + 1
            // < size() instead of size() - 1 avoids unsigned wrap-around on an empty list.
            for (size_t i = 0; i + 1 < points.size(); ++i)
                device_->DrawStrip3D(std::span(points).subspan(i, 2), SpriteShape::SoftCircle);
        }
        device_->EndFrame();
        return std::pair(Read(*device_, kW, kH), device_->stats().quads3D);
    };
    const auto [merged, mergedQuads] = draw(true);
    const auto [separate, separateQuads] = draw(false);
    EXPECT_EQ(mergedQuads, 1);
    EXPECT_EQ(separateQuads, 60);
    // The lambda is called on the spot and draws a frame with just the clear colour. Comparing
    // with it counts the ribbon's pixels, which sets the scale for the allowed difference and
    // proves that something was drawn.
    const int ribbon = DifferingPixels(separate, [&] {
        device_->BeginFrame(kW, kH, {0.1f, 0.3f, 0.9f, 1});
        device_->EndFrame();
        return Read(*device_, kW, kH);
    }(), 8);
    EXPECT_GT(ribbon, 500) << "the ribbon covers part of the frame";
    EXPECT_LT(DifferingPixels(merged, separate, 3), ribbon / 100);
}

TEST_F(HeadlessRenderTest, QuadsShadeTheSameInAnyBatch) {
    // Each quad alone in a batch gets a shader with only its own parts; together, one with all of them.
    auto draw = [&](bool apart, bool textFirst) {
        device_->BeginFrame(kW, kH, {0.1f, 0.3f, 0.9f, 1});
        glm::mat4 proj;
        const glm::vec3 eye(0, 1, -6);
        device_->SetCamera(LeftHandedCamera(eye, glm::vec3(0, 1, 0), static_cast<float>(kW) / kH, &proj), proj, eye);
        const Quad3D glow = Quad3D::Billboard({-0.9f, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.8f, 0.8f}, 0, {1, 0.6f, 0.2f, 1});
        TextStyle label;
        label.size = 0.6f;
        label.outlineWidth = 0.05f;
        auto text3D = [&] { device_->DrawText3D(*font_, glm::translate(glm::mat4(1), {0.5f, 2, 0}), std::array{TextRun{"42"}}, label); };
        // Larger on screen than its atlas cell, so the atlas is read at full size (smaller, its shrunk
        // levels would blend in the neighbouring cells at the edges, which plain colour does not).
        const Quad3D band = Quad3D::Billboard({0.8f, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1.2f, 1.5f}, 0, {0.3f, 1, 0.4f, 0.8f});
        if (textFirst) {  // glyphs, then the glow sampled from the atlas; the band in plain colour after them
            text3D();
            device_->DrawQuads3D({&glow, 1}, SpriteShape::SoftCircle);
            device_->DrawQuads3D({&band, 1}, SpriteShape::Rect);
        } else {  // the band alone in plain colour, then the glyphs, which the glow joins
            device_->DrawQuads3D({&band, 1}, SpriteShape::Rect);
            text3D();
            device_->DrawQuads3D({&glow, 1}, SpriteShape::SoftCircle);
        }
        device_->Begin2D(kW, kH);
        SpriteDraw radial;
        radial.rect = {100, 20, 60, 60};
        radial.shape = SpriteShape::Circle;
        radial.color = {1, 1, 0, 1};
        radial.fill = {FillMethod::Radial360, 0.6f};
        TextStyle style;
        style.size = 24;
        style.outlineWidth = 2;
        const std::array<std::function<void()>, 4> draws = {
            [&] { device_->DrawSprite({10, 250, 50, 50}, SpriteShape::Star, {1, 0.8f, 0.1f, 1}); },
            [&] { device_->DrawSprite({70, 250, 90, 50}, SpriteShape::RoundedRect, {0.9f, 0.2f, 0.3f, 1}); },
            [&] { device_->DrawSprite(radial); },
            [&] { device_->DrawText(*font_, {10, 20, 80, 40}, "Go", glm::vec4(1), style); },
        };
        // The clips are 319, 318, 317 and 316 high, and no drawing reaches above 300. They differ
        // enough to break the batch but cut nothing off.
        for (size_t i = 0; i < draws.size(); ++i) {
            // A different clip (each still holding the whole drawing) starts a batch of its own.
            if (apart) device_->PushClip({0, 0, kW, kH - 1.0f - static_cast<float>(i)});
            draws[i]();
            if (apart) device_->PopClip();
        }
        device_->EndFrame();
        return Read(*device_, kW, kH);
    };
    // The counters describe the latest frame, so they are checked before the next draw call
    // replaces them.
    const Image together = draw(false, true);
    EXPECT_EQ(device_->stats().batches2D, 1);
    EXPECT_EQ(device_->stats().batches3D, 2) << "plain colour never joins a sampled batch";
    const Image apart = draw(true, false);
    EXPECT_EQ(device_->stats().batches2D, 4);
    EXPECT_EQ(device_->stats().batches3D, 2);
    // The same bytes but on the band's rim, where the atlas cell's edge is a little soft and plain colour
    // is not.
    const int band = together.Count(0, 0, kW, kH, [](glm::ivec4 p) { return p.g > p.r + 60 && p.g > p.b + 40; });
    EXPECT_GT(band, 3000);
    // Two limits work together: few pixels may differ at all, and none by more than 40. The first
    // bounds the rim's size, the second its strength.
    EXPECT_LT(DifferingPixels(together, apart, 0), band / 15);
    EXPECT_EQ(DifferingPixels(together, apart, 40), 0);
    const Image empty = [&] {
        device_->BeginFrame(kW, kH, {0.1f, 0.3f, 0.9f, 1});
        device_->EndFrame();
        return Read(*device_, kW, kH);
    }();
    EXPECT_GT(DifferingPixels(together, empty, 16), 2000) << "everything was drawn";
}

TEST_F(HeadlessRenderTest, TheSkyIsItsGradientAboveTheHorizonAndItsHorizonColourBelow) {
    // The sky shades only the part of the frame above the horizon line and the clear gives the rest:
    // every pixel must still be the colour its view direction gives, whichever side of the line it is.
    const glm::vec3 top(0.25f, 0.55f, 0.95f), horizon(0.75f, 0.88f, 1.0f);
    const struct Case {
        const char* what;
        glm::vec3 forward;
        float roll;
    } cases[] = {{"level", {0, 0.1f, 1}, 0.0f}, {"rolled", {0, 0.05f, 1}, 40.0f}, {"looking down", {0, -1, 1}, 0.0f}};
    for (const Case& c : cases) {
        const glm::vec3 eye(0, 2, -4);
        // Turns the up vector about the viewing direction, which tilts the horizon across the
        // frame. The zero w makes it a direction, unaffected by translation.
        const glm::vec3 up = glm::rotate(glm::mat4(1.0f), glm::radians(c.roll), c.forward) * glm::vec4(0, 1, 0, 0);
        const glm::mat4 view = glm::lookAtLH(eye, eye + c.forward, up);
        const glm::mat4 proj = glm::perspectiveLH(glm::radians(50.0f), static_cast<float>(kW) / kH, 0.3f, 100.0f);
        device_->BeginFrame(kW, kH, {0, 0, 0, 1});
        device_->SetCamera(view, proj, eye);
        device_->SetSky(top, horizon);
        device_->EndFrame();
        const Image img = Read(*device_, kW, kH);
        const glm::mat4 inv = glm::inverse(proj * view);
        int wrong = 0, above = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Goes from pixel centre to clip space at the far plane and back to the world.
                // Column 0 becomes 0.5 / 180 * 2 - 1, about -0.994. Dividing by w undoes the
                // perspective, and subtracting the eye leaves the view direction.
                const glm::vec4 far = inv * glm::vec4((x + 0.5f) / kW * 2 - 1, (y + 0.5f) / kH * 2 - 1, 1, 1);
                const glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w - eye);
                // Repeats the sky's gradient on the CPU, so a change to the shader's curve must be
                // made here too. A dir.y of 0.25 gives 0.45, eased to 1 - 0.55 * 0.55 = 0.6975.
                // Below the horizon the clamp gives 0, the pure horizon colour.
                float t = std::clamp(dir.y * 1.8f, 0.0f, 1.0f);
                t = 1.0f - (1.0f - t) * (1.0f - t);
                above += dir.y > 0.0f;
                // Adding 0.5 before the conversion cuts off the fraction rounds to the nearest
                // step. The check below still allows one step either way for the GPU's own
                // rounding.
                const glm::ivec4 want(glm::vec4(glm::mix(horizon, top, t), 1.0f) * 255.0f + 0.5f);
                const glm::ivec4 got = img.At(x, y);
                for (int k = 0; k < 4; ++k) wrong += std::abs(got[k] - want[k]) > 1 ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0) << c.what;
        // Checks that the cases test what they claim. Looking 45 degrees down with a half angle of
        // 25 keeps even the top edge below the horizon, while the other two must show sky in over
        // a quarter of the frame.
        if (c.forward.y < 0.0f) EXPECT_EQ(above, 0) << c.what;
        else EXPECT_GT(above, kW * kH / 4) << c.what;
    }
}

TEST_F(HeadlessRenderTest, ReadPixelsRefusesASmallBuffer) {
    DrawFixture(*device_, *font_, kW, kH);
    CaptureLogSink logs;
    // 16 bytes hold four pixels, where the frame needs 230400 bytes. The call must report failure
    // and log the reason.
    std::vector<uint8_t> tiny(16);
    EXPECT_FALSE(device_->ReadPixels(tiny));
    EXPECT_TRUE(logs.Has(LogLevel::Error, "ReadPixels needs"));
}

TEST_F(HeadlessRenderTest, ASteadyFrameAllocatesNothing) {
    // Steady: after the frames that prepare the device's states for later use.
    for (int i = 0; i < 3 || device_->statesToPrepare() > 0; ++i) DrawFixture(*device_, *font_, kW, kH);
    // Counting starts after at least three frames and once no states are left to prepare, since
    // both could still allocate. WaitIdle comes before the stop so that its allocations are
    // counted as well.
    testing_support::StartCountingAllocations();
    for (int i = 0; i < 3; ++i) DrawFixture(*device_, *font_, kW, kH);
    device_->WaitIdle();
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
}

// Other contexts: each makes its own and leaves the shared one current again.
class HeadlessContextTest : public ::testing::Test {
protected:
    // Draws the fixture in a fresh context and returns the pixels, which outlive it. A failure is
    // recorded and gives an empty image, as gtest's fatal assertions need a void function. The
    // device is declared after gl, so on an early return too it is destroyed while the context
    // still exists.
    static Image RenderFixture(const HeadlessGL::Options& options, std::string_view expectBackend) {
        HeadlessGL gl;
        EXPECT_TRUE(gl.Create(kW, kH, options));
        if (!gl.isReady()) return {};
        auto device = CreateGles3Device();
        EXPECT_NE(device, nullptr);
        auto font = Font::LoadDefault(FontWeight::Bold);
        if (!device || !font) return {};
        EXPECT_EQ(device->backendName(), expectBackend);
        DrawFixture(*device, *font, kW, kH);
        Image img = Read(*device, kW, kH);
        device.reset();
        return img;
    }
};

// The first picture draws only what it shows; the states left are drawn one a frame after it, and no
// frame shows anything of them.
TEST_F(HeadlessContextTest, StatesArePreparedAfterTheFirstPictureAndLeaveNoMark) {
    HeadlessGL gl;
    ASSERT_TRUE(gl.Create(kW, kH));
    auto device = CreateGles3Device();
    auto font = Font::LoadDefault(FontWeight::Bold);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(font, nullptr);
    // The count taken before drawing is the reference. The first picture must leave it unchanged
    // and each later frame must lower it by exactly one, so frame number all brings it to 0.
    const int all = device->statesToPrepare();
    EXPECT_GT(all, 0);
    DrawFixture(*device, *font, kW, kH);
    const Image first = Read(*device, kW, kH);
    EXPECT_EQ(device->statesToPrepare(), all);
    for (int frame = 1; frame <= all; ++frame) {
        DrawFixture(*device, *font, kW, kH);
        EXPECT_EQ(device->statesToPrepare(), all - frame);
        ASSERT_TRUE(Read(*device, kW, kH).rgba == first.rgba) << "frame " << frame;
    }
    // One frame more than needed: the count has to stay at 0 and the picture unchanged.
    DrawFixture(*device, *font, kW, kH);
    EXPECT_EQ(device->statesToPrepare(), 0);
    EXPECT_TRUE(Read(*device, kW, kH).rgba == first.rgba);
    device.reset();
}

TEST_F(HeadlessContextTest, ADisplayStartedInTheBackgroundServesTheContexts) {
    // Started twice (the second is nothing), waited for by the first context, shared by the next. Waiting
    // with nothing started returns at once; a finished start still serves the first context.
    HeadlessGL::WaitForBackgroundStart();
    HeadlessGL::StartDisplayInBackground();
    HeadlessGL::StartDisplayInBackground();
    HeadlessGL::WaitForBackgroundStart();
    HeadlessGL::WaitForBackgroundStart();
    ExpectFixturePixels(RenderFixture({HeadlessGL::Api::GLES3, 0}, "gles3"));
    HeadlessGL::StartDisplayInBackground();
    ExpectFixturePixels(RenderFixture({HeadlessGL::Api::GLES3, 0}, "gles3"));
}

TEST_F(HeadlessContextTest, DesktopCoreContextDrawsTheSameScene) {
    const Image img = RenderFixture({HeadlessGL::Api::GL33Core, 0}, "gl33");
    // RenderFixture gives an empty image on failure, so the size is checked before pixels are read
    // from it.
    ASSERT_EQ(img.rgba.size(), static_cast<size_t>(kW) * kH * 4);
    ExpectFixturePixels(img);
}

TEST_F(HeadlessContextTest, MultisamplingStaysDeterministic) {
    const Image a = RenderFixture({HeadlessGL::Api::GLES3, 4}, "gles3");
    const Image b = RenderFixture({HeadlessGL::Api::GLES3, 4}, "gles3");
    ASSERT_FALSE(a.rgba.empty());
    ExpectFixturePixels(a);
    EXPECT_TRUE(a.rgba == b.rgba);
    // Edges are smoothed: some pixels lie between the cube's red and its surroundings.
    const Image plain = RenderFixture({HeadlessGL::Api::GLES3, 0}, "gles3");
    // Without this, a context that ignored the request for 4 samples would pass the checks above.
    EXPECT_FALSE(a.rgba == plain.rgba);
}

TEST_F(HeadlessContextTest, BadRequestsFailWithAReason) {
    CaptureLogSink logs;
    HeadlessGL gl;
    EXPECT_FALSE(gl.Create(0, 100));
    // This is the requested size, width 0 by height 100, as it appears in the message, not a
    // hexadecimal number.
    EXPECT_TRUE(logs.Has(LogLevel::Error, "0x100"));
    EXPECT_FALSE(gl.Create(64, 64, {HeadlessGL::Api::GLES3, 3}));
    EXPECT_TRUE(logs.Has(LogLevel::Error, "samples"));
    EXPECT_FALSE(gl.Resize(10, 10));
    EXPECT_TRUE(logs.Has(LogLevel::Error, "Resize before Create"));
    EXPECT_FALSE(gl.isReady());

    // The same object must work after its failed attempts, so a refused Create may not leave it
    // half set up.
    ASSERT_TRUE(gl.Create(32, 32));
    EXPECT_TRUE(gl.Resize(64, 48));
    EXPECT_EQ(gl.width(), 64);
    EXPECT_NE(gl.Describe(), "no context");
}

}  // namespace
}  // namespace engine
