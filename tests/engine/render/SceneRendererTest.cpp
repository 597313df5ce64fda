// The scene walker: scenes built from components, drawn headless through EGL (pictures) or on the null
// backend (what was submitted), checking colours where things should be, drawing order, clipping,
// culling that follows the view, moves noticed through transform watchers, and steady frames that
// allocate nothing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/gles3/Gles3Device.h"
#include "engine/render/headless/HeadlessGL.h"
#include "engine/render/scene/RendererGrid.h"
#include "engine/render/scene/SceneRenderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/render/RenderPicture.h"
#include "tests/support/AllocationCounter.h"

namespace engine {
namespace {

// One sixth of the 1080 by 1920 reference canvas, so 600 canvas units come out as 100 pixels.
constexpr int kW = 180, kH = 320;

// These checks are loose ranges, because lighting, smoothing and text edges shift the values. Red
// has the lowest limit of its main channel, which leaves room for the shading on the lit cube.
bool Reddish(glm::ivec4 p) { return p.r > 110 && p.g < 70 && p.b < 70; }
bool Bluish(glm::ivec4 p) { return p.b > 180 && p.r < 80; }
bool Greenish(glm::ivec4 p) { return p.g > 170 && p.r < 90 && p.b < 90; }
bool Whitish(glm::ivec4 p) { return p.r > 220 && p.g > 220 && p.b > 220; }
bool Goldish(glm::ivec4 p) { return p.r > 180 && p.g > 120 && p.b < 90; }

// A scene kit: an engine with the UI step, a camera nearly level looking at the origin, and helpers
// for meshes and canvas objects.
class SceneKit {
public:
    // The screen size is static in Camera and Canvas, so it is set before a test makes either; the
    // canvases take their scale from it.
    SceneKit() {
        engine.AddSystem(&ui);
        Camera::SetScreenSize(kW, kH);
        Canvas::SetScreenSize(kW, kH);
    }
    // Objects go first, while the engine and its UI step still exist. ui is declared after engine
    // and so dies before it; removing it here keeps the engine from using a dead system.
    ~SceneKit() {
        engine.DestroyAllObjects();
        engine.RemoveSystem(&ui);
    }

    // From 0.8 up and 4 back, a pitch of atan(0.8 / 4), about 11.3 degrees, aims at the origin, so
    // an object there covers the middle pixel. Change position and angle together.
    Camera* MakeCamera(glm::vec3 position = {0.0f, 0.8f, -4.0f}, glm::vec3 euler = {11.3f, 0.0f, 0.0f}) {
        GameObject* o = GameObject::Create("Camera");
        o->SetTag("MainCamera");
        o->transform()->SetPosition(position);
        o->transform()->SetEulerAngles(euler);
        auto* camera = o->AddComponent<Camera>();
        camera->fieldOfView = 50.0f;
        camera->skyTopColor = {0.25f, 0.55f, 0.95f, 1.0f};
        camera->skyHorizonColor = {0.75f, 0.88f, 1.0f, 1.0f};
        return camera;
    }

    // The name serves as object name and mesh name alike. Position and scale are local, so under a
    // parent they are relative to it.
    MeshRenderer* MakeMesh(const char* mesh, glm::vec4 color, glm::vec3 position, GameObject* parent = nullptr,
                           glm::vec3 scale = glm::vec3(1.0f)) {
        GameObject* o = GameObject::Create(mesh, parent);
        o->transform()->SetLocalPosition(position);
        o->transform()->SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->color = color;
        return r;
    }

    // A canvas scaled from the reference 1080x1920, so canvas units are six screen pixels' worth here.
    GameObject* MakeCanvas(int sortOrder = 0) {
        GameObject* o = GameObject::Create("Canvas", nullptr, true);
        auto* canvas = o->AddComponent<Canvas>();
        canvas->SetSortOrder(sortOrder);
        o->AddComponent<CanvasScaler>();
        // Applied by hand once the scaler is in place, so that the canvas has its size and scale
        // before the first engine frame.
        canvas->ApplyScreen();
        return o;
    }

    // A UI object by its rectangle values (anchors at one point unless min and max differ).
    GameObject* MakeRect(const char* name, GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                         glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        GameObject* o = GameObject::Create(name, parent, true);
        // The cast holds because the third argument of Create asks for a RectTransform; without
        // that true it would be undefined behaviour.
        auto* rt = static_cast<RectTransform*>(o->transform());
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        // The size is added to the span between the anchors: with equal anchors it is the whole
        // size, and with anchors apart a size of 0 fills the span.
        rt->SetSizeDelta(size);
        return o;
    }

    Image* MakeImage(const char* name, GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color, const char* sprite = "rect") {
        auto* image = MakeRect(name, parent, anchorMin, anchorMax, {0.5f, 0.5f}, position, size)->AddComponent<Image>();
        image->sprite = sprite;
        image->color = color;
        return image;
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Frame(1.0f / 60.0f);
    }

    Engine engine;
    UiSystem ui;
};

// The reference picture: a red cube in the middle, a blue panel across the top with a white label.
void BuildFixture(SceneKit& kit) {
    kit.MakeCamera();
    GameObject* light = GameObject::Create("Light");
    light->transform()->SetEulerAngles({50.0f, 25.0f, 0.0f});
    light->AddComponent<Light>();
    kit.MakeMesh("cube", {0.9f, 0.12f, 0.1f, 1.0f}, {0.0f, 0.0f, 0.0f})->transform()->SetEulerAngles({0, 30, 0});
    GameObject* canvas = kit.MakeCanvas();
    // The anchors put the panel at x 18 to 162 and y 256 to 304 in pixels, a box that the picture
    // checks rely on.
    Image* panel = kit.MakeImage("Panel", canvas, {0.1f, 0.8f}, {0.9f, 0.95f}, {0, 0}, {0, 0}, {0.15f, 0.35f, 0.95f, 1},
                                 "rounded_rect");
    GameObject* label = kit.MakeRect("Label", panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = label->AddComponent<Text>();
    text->SetText("SNACK");
    text->fontSize = 150.0f;
    text->wrap = false;
    kit.Frame();
}

// Shares one headless context and one device among the suite's tests, while each test builds its
// own scene and renderer. At the end the device is deleted before the context and with that
// context current, since its GL objects live there.
class SceneRendererGlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl_ = new HeadlessGL();
        // On failure device_ stays null and the suite goes on; SetUp then fails each test with a
        // message before Draw can use the pointer.
        if (!gl_->Create(kW, kH)) return;
        device_ = CreateGles3Device().release();
    }
    static void TearDownTestSuite() {
        if (gl_->isReady()) gl_->MakeCurrent();
        delete device_;
        delete gl_;
        device_ = nullptr;
        gl_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(gl_->isReady()) << "no headless GL context (EGL surfaceless)";
        ASSERT_NE(device_, nullptr);
        ASSERT_TRUE(gl_->MakeCurrent());
    }

    Picture Draw(SceneRenderer& renderer) {
        renderer.Draw(*device_, kW, kH);
        return ReadPicture(*device_, kW, kH);
    }

    static HeadlessGL* gl_;
    static RenderDevice* device_;
};
HeadlessGL* SceneRendererGlTest::gl_ = nullptr;
RenderDevice* SceneRendererGlTest::device_ = nullptr;

TEST_F(SceneRendererGlTest, FixtureShowsCubePanelAndLabel) {
    SceneKit kit;
    BuildFixture(kit);
    SceneRenderer renderer;
    const Picture p = Draw(renderer);

    EXPECT_TRUE(Reddish(p.At(kW / 2, kH / 2))) << "the cube in the middle";
    // Pixel (25, 280) is in the panel's left margin, clear of the label. The sky sample further
    // down, at (2, 224), is left of the panel and below it.
    EXPECT_TRUE(Bluish(p.At(static_cast<int>(kW * 0.14f), static_cast<int>(kH * 0.875f)))) << "the panel at the top";
    EXPECT_GT(p.Count(static_cast<int>(kW * 0.1f), static_cast<int>(kH * 0.8f), static_cast<int>(kW * 0.9f),
                      static_cast<int>(kH * 0.95f), Whitish),
              150)
        << "white text over the panel";
    const glm::ivec4 sky = p.At(2, static_cast<int>(kH * 0.7f));
    EXPECT_GT(sky.b, 200) << "the camera's sky behind";
    EXPECT_EQ(renderer.stats().images, 1);
    EXPECT_EQ(renderer.stats().labels, 1);
}

// Each run has its own kit and renderer, but the device lives on. State left in it by the first
// run would therefore show up as different bytes.
TEST_F(SceneRendererGlTest, SameSceneGivesTheSameBytes) {
    std::vector<uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        SceneKit kit;
        BuildFixture(kit);
        SceneRenderer renderer;
        const Picture p = Draw(renderer);
        if (run == 0)
            first = p.rgba;
        else
            EXPECT_TRUE(p.rgba == first) << "a second run draws different bytes";
    }
}

// Across the middle row the parent spans pixels 40 to 140, the child about 48 to 98 and the later
// sibling about 82 to 132. So x = 68 meets the child without the sibling, x = 92 lies where both
// overlap, and the point 40 higher is above both but still inside the parent.
TEST_F(SceneRendererGlTest, ChildrenOverParentsAndLaterSiblingsOverEarlier) {
    SceneKit kit;
    kit.MakeCamera();
    GameObject* canvas = kit.MakeCanvas();
    Image* parent = kit.MakeImage("Parent", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600}, {1, 0, 0, 1});
    kit.MakeImage("Child", parent->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 0}, {300, 300}, {0, 0.8f, 0, 1});
    kit.MakeImage("Later", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {300, 300}, {0, 0, 1, 1});
    // A canvas of lower sort order enabled later still goes underneath.
    GameObject* under = kit.MakeCanvas(-1);
    kit.MakeImage("Under", under, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {1, 1, 1, 1});
    kit.Frame();
    SceneRenderer renderer;
    const Picture p = Draw(renderer);

    const int cx = kW / 2, cy = kH / 2;  // one canvas unit is a sixth of a pixel here
    EXPECT_TRUE(Reddish(p.At(cx, cy + 40))) << "the parent where nothing covers it";
    EXPECT_TRUE(Greenish(p.At(cx - 22, cy))) << "the child over its parent";
    EXPECT_TRUE(Bluish(p.At(cx + 2, cy))) << "the later sibling over the earlier one's child";
    EXPECT_TRUE(Whitish(p.At(4, 4))) << "the lower canvas under everything";
}

TEST_F(SceneRendererGlTest, MasksClipAndFilledImagesShowTheirPart) {
    SceneKit kit;
    kit.MakeCamera();
    GameObject* canvas = kit.MakeCanvas();
    // A viewport on the left half of the screen; its content reaches far to the right.
    GameObject* view = kit.MakeRect("View", canvas, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {540, 300});
    view->AddComponent<RectMask>();
    // The viewport ends at pixel 90, while the content is the full 180 wide. The samples at 45 and
    // 135 are both on the content, so the mask alone can hide the second.
    kit.MakeImage("Content", view, {0, 0.5f}, {0, 0.5f}, {540, 0}, {1080, 300}, {1, 0, 0, 1});
    // A bar filled half way from the left, near the bottom.
    Image* bar = kit.MakeImage("Bar", canvas, {0.5f, 0.1f}, {0.5f, 0.1f}, {0, 0}, {900, 120}, {0, 0.8f, 0, 1});
    bar->imageType = ImageType::Filled;
    bar->fillMethod = ImageFillMethod::Horizontal;
    // The bar runs from pixel 15 to 165, so half of it ends at 90, between the samples at 60 and
    // 120.
    bar->SetFillAmount(0.5f);
    kit.Frame();
    SceneRenderer renderer;
    const Picture p = Draw(renderer);

    const int cy = kH / 2;
    EXPECT_TRUE(Reddish(p.At(kW / 4, cy))) << "content inside the viewport";
    EXPECT_FALSE(Reddish(p.At(kW * 3 / 4, cy))) << "content past the viewport is clipped";
    const int by = static_cast<int>(kH * 0.1f);
    EXPECT_TRUE(Greenish(p.At(kW / 2 - 30, by))) << "the filled part";
    EXPECT_FALSE(Greenish(p.At(kW / 2 + 30, by))) << "the part past the fill amount";
}

TEST_F(SceneRendererGlTest, RichTextShowsItsColourAndInlineSprite) {
    SceneKit kit;
    kit.MakeCamera();
    GameObject* canvas = kit.MakeCanvas();
    GameObject* o = kit.MakeRect("Label", canvas, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 300});
    auto* text = o->AddComponent<Text>();
    text->SetSpriteSet({"coin"});
    text->SetText("<color=#00DD00>MM</color> <sprite=0>");
    text->fontSize = 200.0f;
    text->wrap = false;
    // With a black base colour, green can come only from the tag. The count of zero further right
    // shows that the colour ends with its tag and does not tint the coin.
    text->color = {0, 0, 0, 1};
    kit.Frame();
    SceneRenderer renderer;
    const Picture p = Draw(renderer);

    const int y0 = kH / 2 - 25, y1 = kH / 2 + 25;
    EXPECT_GT(p.Count(0, y0, kW / 2, y1, Greenish), 60) << "the coloured span on the left";
    EXPECT_GT(p.Count(kW / 2, y0, kW, y1, Goldish), 60) << "the coin after it";
    EXPECT_EQ(p.Count(kW / 2 + 20, y0, kW, y1, Greenish), 0);
}

// The floor is unlit, so bare ground is plain white. The two samples mirror each other at the same
// distance from the camera, which leaves the shadow as the difference. With the camera tilted by
// 45 degrees, the ball, 1 unit up, does not cover the ground point below it.
TEST_F(SceneRendererGlTest, ShadowBlobDarkensTheGroundUnderACaster) {
    SceneKit kit;
    kit.MakeCamera({0.0f, 4.0f, -4.0f}, {45.0f, 0.0f, 0.0f});
    MeshRenderer* floor = kit.MakeMesh("plane", {1, 1, 1, 1}, {0, 0, 0});
    floor->lit = false;
    MeshRenderer* ball = kit.MakeMesh("sphere", {0.2f, 0.2f, 0.9f, 1}, {0.6f, 1.0f, 0.5f}, nullptr, glm::vec3(0.3f));
    ball->castShadow = true;
    ball->shadowRadius = 2.0f;  // 0.6 wide at the ball's scale
    kit.Frame();
    SceneRenderer renderer;
    const Picture p = Draw(renderer);
    // The ground point straight below the ball, and its mirror image on the other side.
    const glm::vec3 below = Camera::main()->WorldToScreenPoint({0.6f, 0.0f, 0.5f});
    const glm::vec3 away = Camera::main()->WorldToScreenPoint({-0.6f, 0.0f, 0.5f});
    const glm::ivec4 shade = p.At(static_cast<int>(below.x), static_cast<int>(below.y));
    const glm::ivec4 lit = p.At(static_cast<int>(away.x), static_cast<int>(away.y));
    EXPECT_TRUE(Whitish(lit));
    EXPECT_LT(shade.r, lit.r - 40) << "the blob under the ball";
    EXPECT_EQ(renderer.stats().shadows, 1);
}

// Counts allocations in the renderer alone: the engine step stays outside the counted loop, and
// the late image is switched on before counting starts. Ninety steps are 1.5 seconds, three times
// the trail's lifetime, so the trail has reached its steady length.
TEST_F(SceneRendererGlTest, SteadyFramesAllocateNothing) {
    SceneKit kit;
    BuildFixture(kit);
    GameObject* emitter = GameObject::Create("Sparks");
    emitter->AddComponent<ParticleSystem>()->rateOverTime = 60.0f;
    GameObject* mover = GameObject::Create("Mover");
    mover->AddComponent<TrailRenderer>()->time = 0.5f;
    mover->AddComponent<WorldText>()->SetText("<color=yellow>+5</color>");
    GameObject* canvas = Canvas::activeCanvases()[0]->gameObject();
    Image* bar = kit.MakeImage("Bar", canvas, {0.5f, 0.3f}, {0.5f, 0.3f}, {0, 0}, {600, 80}, {0, 1, 0, 1});
    bar->imageType = ImageType::Filled;
    GameObject* view = kit.MakeRect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    view->AddComponent<RectMask>();
    auto* fit = kit.MakeRect("Fit", view, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Text>();
    fit->SetText("Best fit shrinks this");
    fit->bestFit = true;
    // Hidden until the steady frames: a shape and a name never drawn before, as a pop-up's icon first
    // shows in the middle of a race.
    Image* late = kit.MakeImage("Late", canvas, {0.3f, 0.7f}, {0.3f, 0.7f}, {0, 0}, {120, 120}, {1, 1, 1, 0}, "gear");
    SceneRenderer renderer;
    auto step = [&](int i) {
        mover->transform()->SetPosition({0.01f * static_cast<float>(i % 50), 0.5f, 0.0f});
        bar->SetFillAmount(static_cast<float>(i % 10) / 10.0f);
        kit.Frame();
        renderer.Draw(*device_, kW, kH);
    };
    for (int i = 0; i < 90; ++i) step(i);  // warm up: particle and trail rings fill, buffers grow
    EXPECT_EQ(SpriteAtlas::Get().cellsToPaint(), 0) << "the frames after the first picture paint every shape";
    // The last warm-up step, 89, leaves the bar's fill at 0.9, so the bar is in this count; the
    // late image, still at alpha 0, is not.
    const int images = renderer.stats().images;
    late->SetAlpha(1.0f);
    testing_support::StartCountingAllocations();
    for (int i = 90; i < 110; ++i) renderer.Draw(*device_, kW, kH);
    const long drawing = testing_support::StopCountingAllocations();
    EXPECT_EQ(drawing, 0) << "allocations while drawing 20 steady frames";
    EXPECT_EQ(renderer.stats().images, images + 1) << "the late image";
    EXPECT_GT(renderer.stats().particles, 0);
    EXPECT_EQ(renderer.stats().trails, 1);
    EXPECT_EQ(renderer.stats().worldTexts, 1);
}

// --- What is submitted (null backend) ---

class SceneRendererWalkTest : public ::testing::Test {
protected:
    // Draws without running an engine frame first, so a test that moves something and calls this
    // shows that the renderer notices the change by itself.
    int InstancesDrawn() {
        renderer.Draw(device, kW, kH);
        return device.stats().meshInstances;
    }
    // Members die in reverse order, so the renderer goes while the device and the scene's objects
    // still exist.
    SceneKit kit;
    NullRenderDevice device;
    SceneRenderer renderer;
};

// Both objects start hundreds of units to the side. The sphere sits at local 0 and is moved
// through its parent, so its world position changes without a call on its own transform.
TEST_F(SceneRendererWalkTest, RenderersMovedIntoViewAreDrawnAtOnce) {
    kit.MakeCamera();
    MeshRenderer* far = kit.MakeMesh("cube", {1, 0, 0, 1}, {500, 0, 0});
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({-400, 0, 0});
    kit.MakeMesh("sphere", {0, 1, 0, 1}, {0, 0, 0}, holder);
    kit.Frame();
    EXPECT_EQ(InstancesDrawn(), 0);
    EXPECT_EQ(renderer.stats().meshCandidates, 0) << "far cells are not even visited";

    far->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(InstancesDrawn(), 1) << "its own move";
    holder->transform()->SetPosition({1, 0, 0});
    EXPECT_EQ(InstancesDrawn(), 2) << "a parent's move";
    holder->transform()->SetPosition({-400, 0, 0});
    EXPECT_EQ(InstancesDrawn(), 1) << "and out again";
}

TEST_F(SceneRendererWalkTest, OnlyLiveRenderersAreDrawn) {
    kit.MakeCamera();
    MeshRenderer* a = kit.MakeMesh("cube", {1, 0, 0, 1}, {-0.5f, 0, 0});
    MeshRenderer* b = kit.MakeMesh("cube", {0, 0, 1, 1}, {0.5f, 0, 0});
    kit.Frame();
    EXPECT_EQ(InstancesDrawn(), 2);
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    // Activation below has to cope with a position that changed while the object was out of the
    // scene.
    b->transform()->SetPosition({0.7f, 0, 0});  // moved while inactive
    EXPECT_EQ(InstancesDrawn(), 0);
    a->SetEnabled(true);
    b->gameObject()->SetActive(true);
    EXPECT_EQ(InstancesDrawn(), 2);
    Destroy(a->gameObject());
    kit.Frame();
    EXPECT_EQ(InstancesDrawn(), 1);
}

TEST_F(SceneRendererWalkTest, RenderersCrossingCellsAreDrawnOnceEachAndAskForNoMemory) {
    // More than a cell had room for in a pooled block: bricks of a burst wall landing in one cell.
    kit.MakeCamera();
    std::vector<MeshRenderer*> bricks;
    for (int i = 0; i < 300; ++i)
        bricks.push_back(kit.MakeMesh("cube", {1, 1, 1, 1}, {1.0f, 0.0f, 0.0f}, nullptr, glm::vec3(0.05f)));
    kit.Frame();
    ASSERT_EQ(InstancesDrawn(), 300);
    // Across the cell border at x = 0, in order or the other way round, so they leave their chain at the
    // front, in the middle and at the back.
    auto crossAll = [&](float x, bool backwards) {
        for (int k = 0; k < 300; ++k) {
            MeshRenderer* r = bricks[static_cast<size_t>(backwards ? 299 - k : k)];
            r->transform()->SetPosition({x, 0.0f, 0.01f * static_cast<float>(k % 7)});
        }
        return InstancesDrawn();
    };
    // One trip each way before counting lets both cells grow to hold 300 bricks.
    crossAll(-1.0f, false);
    crossAll(1.0f, false);
    std::vector<int> drawn;
    // Reserved so that push_back does not add an allocation of the test's own to the count.
    drawn.reserve(4);
    testing_support::StartCountingAllocations();
    // Rounds 0 and 2 go to x = -1, rounds 1 and 3 to x = 1; the first two run forwards, the last
    // two backwards.
    for (int round = 0; round < 4; ++round) drawn.push_back(crossAll(round % 2 ? 1.0f : -1.0f, round >= 2));
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    EXPECT_EQ(drawn, std::vector<int>(4, 300));
    for (size_t i = 0; i < bricks.size(); i += 3) Destroy(bricks[i]->gameObject());
    kit.Frame();
    EXPECT_EQ(InstancesDrawn(), 200);
}

TEST_F(SceneRendererWalkTest, ALongStaticTrackCostsOnlyWhatIsInView) {
    kit.MakeCamera({0.0f, 6.0f, -7.0f}, {35.0f, 0.0f, 0.0f});
    Camera::main()->fog = true;
    Camera::main()->fogStart = 20.0f;
    Camera::main()->fogEnd = 40.0f;  // the view ends with the fog
    for (int i = 0; i < 4000; ++i)
        kit.MakeMesh("cube", {1, 1, 1, 1}, {static_cast<float>(i % 5) - 2.0f, -0.25f, static_cast<float>(i / 5)},
                     nullptr, {0.98f, 0.5f, 0.98f});
    kit.Frame();
    const int drawn = InstancesDrawn();
    EXPECT_GT(drawn, 50);
    // Five tiles for each of the 40 units up to the fog's end, plus two cells' length of slack,
    // because cells are visited whole. The bound depends on the fog ending the view, not on the
    // track's 800 rows.
    EXPECT_LT(renderer.stats().meshCandidates, 5 * 40 + 5 * 2 * static_cast<int>(RendererGrid::kCellSize))
        << "only cells near the view are visited, of 4000 tiles";
    EXPECT_LE(drawn, renderer.stats().meshCandidates);
}

// Draws twice to show that the warning does not repeat with each frame. The panel still gives its
// one 2D quad, so the missing camera stops just the 3D part.
TEST_F(SceneRendererWalkTest, WithoutACameraOnlyTheUiIsDrawnAndOneWarningSaysWhy) {
    CaptureLogSink log;
    kit.MakeMesh("cube", {1, 0, 0, 1}, {0, 0, 0});
    kit.MakeImage("Panel", kit.MakeCanvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {1, 1, 1, 1});
    kit.Frame();
    EXPECT_EQ(InstancesDrawn(), 0);
    EXPECT_EQ(InstancesDrawn(), 0);
    EXPECT_EQ(device.stats().quads2D, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no main camera"), 1);
}

TEST_F(SceneRendererWalkTest, AnUnknownSpriteNameWarnsOnceAndDrawsNothing) {
    CaptureLogSink log;
    kit.MakeCamera();
    kit.MakeImage("Odd", kit.MakeCanvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {1, 1, 1, 1},
                  "no_such_sprite_here");
    kit.Frame();
    // The image keeps its unknown sprite name through all three draws, so a report per draw would
    // be counted three times below.
    for (int i = 0; i < 3; ++i) renderer.Draw(device, kW, kH);
    EXPECT_EQ(device.stats().quads2D, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no_such_sprite_here"), 1);
}

}  // namespace
}  // namespace engine
