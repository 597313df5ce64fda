// Mesh renderers and materials: loading by resource path, what the renderer is told to draw,
// per-object material copies, bad mesh names, and the live lists the renderer walks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/scene3d/Light.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/MeshRenderer.h"
#include "tests/engine/scene3d/Scene3dFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;
using scene3d_test::Scene3dTest;

namespace {

class MeshRendererTest : public Scene3dTest {
protected:
    // The files are written before a test loads its scene, because the materials are looked up
    // under this root by path without the extension.
    void SetUp() override {
        std::filesystem::create_directories(root / "Materials");
        Write("Materials/Red.json", R"({"type": "Material", "color": "#FF0000", "lit": true})");
        Write("Materials/Glow.json",
              R"({"type": "Material", "color": [0.5, 0.5, 0.5], "lit": false, "emissive": [0.25, 0.75, 0]})");
        engine.assets().SetRoot(root);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    // Must be declared before root: members are initialised in declaration order, and root is
    // bound to this object's path.
    testing_support::TempDir scratch;
    const std::filesystem::path& root = scratch.path();
};

}  // namespace

TEST_F(MeshRendererTest, MaterialsLoadByPathAndColourTheMesh) {
    LoadScene(R"({"objects": [
      {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "Sphere", "materials": ["Materials/Red"]}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "materials": ["Materials/Red"], "castShadow": true}]},
      {"name": "C", "components": [{"type": "MeshRenderer", "mesh": "torus", "materials": ["Materials/Glow"]}]},
      {"name": "D", "components": [{"type": "MeshRenderer", "color": "#00FF0080", "lit": false}]}]})");
    auto* a = Object("A")->GetComponent<MeshRenderer>();
    auto* b = Object("B")->GetComponent<MeshRenderer>();
    EXPECT_EQ(a->mesh, "sphere");  // names are lower-cased on Awake
    // Compares pointers, so two equal copies would not pass.
    EXPECT_EQ(a->material(), b->material());  // one shared asset
    EXPECT_EQ(a->material()->resourcePath(), "Materials/Red");
    EXPECT_EQ(a->drawColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(a->drawLit());
    EXPECT_TRUE(b->castShadow);

    auto* c = Object("C")->GetComponent<MeshRenderer>();
    EXPECT_FALSE(c->drawLit());
    // Per channel 0.5 + 0.25 = 0.75, 0.5 + 0.75 = 1.25 clamped to 1, and 0.5 + 0 = 0.5. Alpha
    // stays 1.
    EXPECT_EQ(c->drawColor(), glm::vec4(0.75f, 1.0f, 0.5f, 1.0f));  // emission added, clamped

    auto* d = Object("D")->GetComponent<MeshRenderer>();
    // With no material, the renderer's own colour and lit flag are drawn. The last two hex digits
    // are alpha, and 80 is 128 of 255.
    EXPECT_EQ(d->material(), nullptr);
    EXPECT_FALSE(d->drawLit());
    EXPECT_NEAR(d->drawColor().a, 128.0f / 255.0f, 1e-4f);
}

TEST_F(MeshRendererTest, UniqueMaterialRecoloursOnlyThatObject) {
    LoadScene(R"({"objects": [
      {"name": "A", "components": [{"type": "MeshRenderer", "materials": ["Materials/Red"]}]},
      {"name": "B", "components": [{"type": "MeshRenderer", "materials": ["Materials/Red"]}]},
      {"name": "C", "components": [{"type": "MeshRenderer", "color": "#0000FF", "lit": false}]}]})");
    auto* a = Object("A")->GetComponent<MeshRenderer>();
    auto* b = Object("B")->GetComponent<MeshRenderer>();
    // The call makes a copy and puts it in this renderer's place for the shared one, so changing
    // it shows in a's draw colour while b still draws red.
    Material* own = a->UniqueMaterial();
    own->color = {0, 1, 0, 1};
    EXPECT_EQ(a->UniqueMaterial(), own);  // made once
    EXPECT_EQ(a->drawColor(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b->drawColor(), glm::vec4(1, 0, 0, 1));
    // The asset itself must stay red too, or whatever loads it later would come out green.
    EXPECT_EQ(Resources::LoadAsset<Material>("Materials/Red")->color, glm::vec4(1, 0, 0, 1));

    // Without a material the copy starts from the renderer's own colour.
    auto* c = Object("C")->GetComponent<MeshRenderer>();
    // The lit flag is taken over as well as the colour, so making the copy does not change how the
    // object looks.
    Material* made = c->UniqueMaterial();
    EXPECT_EQ(made->color, glm::vec4(0, 0, 1, 1));
    EXPECT_FALSE(made->lit);
}

TEST_F(MeshRendererTest, UnknownMeshIsReportedOnce) {
    CaptureLogSink log;
    LoadScene(R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]}]})");
    // An unknown mesh name does not fail the load, and the error is not repeated as frames go by.
    Frames(5);
    EXPECT_EQ(log.Count(LogLevel::Error, "\"teapot\""), 1);
}

TEST_F(MeshRendererTest, MissingMaterialFileFailsTheLoad) {
    CaptureLogSink log;
    // Unlike an unknown mesh name, a material that cannot be found makes the whole load throw.
    EXPECT_ANY_THROW(LoadScene(
        R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "materials": ["Materials/Nope"]}]}]})"));
}

TEST_F(MeshRendererTest, LiveListsHoldOnlyActiveEnabledComponents) {
    LoadScene(R"({"objects": [
      {"name": "A", "components": [{"type": "MeshRenderer"}]},
      {"name": "B", "active": false, "components": [{"type": "MeshRenderer"}]},
      {"name": "C", "components": [{"type": "MeshRenderer", "enabled": false}]},
      {"name": "Sun", "transform": {"euler": [50, 0, 0]}, "components": [{"type": "Light", "intensity": 0.8}]}]})");
    // B is left out because its object is inactive, C because the component itself is disabled.
    EXPECT_EQ(MeshRenderer::Active(), (std::vector<MeshRenderer*>{Object("A")->GetComponent<MeshRenderer>()}));
    // Both join the list at once, with no frame in between.
    Object("B")->SetActive(true);
    Object("C")->GetComponent<MeshRenderer>()->SetEnabled(true);
    EXPECT_EQ(MeshRenderer::Active().size(), 3u);
    Destroy(Object("A"));
    // The destroyed object goes when the frame runs, so the list is checked only after it.
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(MeshRenderer::Active().size(), 2u);
    for (MeshRenderer* r : MeshRenderer::Active()) EXPECT_TRUE(r->isActiveAndEnabled());

    Light* sun = Light::main();
    ASSERT_NE(sun, nullptr);
    // At 50 degrees down, y is -sin(50), about -0.77.
    EXPECT_LT(sun->direction().y, -0.7f);  // tilted 50 degrees down
    // Radiance is the light's colour scaled by its intensity of 0.8.
    EXPECT_NEAR(sun->radiance().x, sun->color.x * 0.8f, 1e-6f);
}
