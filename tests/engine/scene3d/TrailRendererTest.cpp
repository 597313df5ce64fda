// Trails: points laid as the object moves, aged out after `time`, hidden at time 0, bounded by the ring.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/scene3d/TrailRenderer.h"
#include "tests/engine/scene3d/Scene3dFixture.h"

using namespace engine;
using scene3d_test::kFrame;
using scene3d_test::Scene3dTest;

namespace {

class TrailRendererTest : public Scene3dTest {
protected:
    TrailRenderer* Make(const std::string& fields) {
        LoadScene(R"({"objects": [{"name": "Food", "components": [{"type": "TrailRenderer", )" + fields + "}]}]}");
        return Object("Food")->GetComponent<TrailRenderer>();
    }
    // Moves the object along +z by step each frame.
    void Run(TrailRenderer* t, int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            t->transform()->Translate({0, 0, step}, true);
            engine.Frame(kFrame);
        }
    }
};

}  // namespace

TEST_F(TrailRendererTest, LaysPointsAsItMovesOldestFirst) {
    TrailRenderer* t = Make(R"("time": 10, "minVertexDistance": 0.5)");
    Run(t, 20, 0.1f);  // two metres
    ASSERT_GE(t->pointCount(), 5);
    EXPECT_LE(t->pointCount(), 6);
    for (int i = 1; i < t->pointCount(); ++i) EXPECT_GT(t->Point(i).position.z, t->Point(i - 1).position.z);
    // The newest point is where the object is now.
    EXPECT_EQ(t->Point(t->pointCount() - 1).position, t->transform()->position());
    EXPECT_NEAR(t->Point(t->pointCount() - 1).position.z, 2.0f, 1e-4f);
    // Corners are at least minVertexDistance apart.
    for (int i = 1; i + 1 < t->pointCount(); ++i)
        EXPECT_GE(t->Point(i).position.z - t->Point(i - 1).position.z, 0.5f - 1e-4f);
}

TEST_F(TrailRendererTest, StandingStillTheTrailAgesAway) {
    TrailRenderer* t = Make(R"("time": 0.5, "minVertexDistance": 0.1)");
    Run(t, 30, 0.2f);
    EXPECT_GT(t->pointCount(), 10);
    Frames(20);  // 0.33 s: the older half is gone
    const int mid = t->pointCount();
    EXPECT_LT(mid, 25);
    for (int i = 0; i < t->pointCount() - 1; ++i) EXPECT_LE(t->AgeAt(i), 0.5f + 1e-4f);
    Frames(30);
    EXPECT_LE(t->pointCount(), 1);  // nothing left to draw
}

TEST_F(TrailRendererTest, TimeZeroHidesAndClearsThePoints) {
    TrailRenderer* t = Make(R"("time": 2, "minVertexDistance": 0.1)");
    Run(t, 10, 0.3f);
    ASSERT_GT(t->pointCount(), 5);
    t->time = 0.0f;
    EXPECT_EQ(t->pointCount(), 0);  // hidden at once
    Run(t, 10, 0.3f);
    EXPECT_EQ(t->pointCount(), 0);
    // Back on, it starts fresh from where the object is: no streak from the old points.
    t->time = 2.0f;
    Run(t, 3, 0.3f);
    ASSERT_GT(t->pointCount(), 0);
    EXPECT_GT(t->Point(0).position.z, 5.9f);
}

TEST_F(TrailRendererTest, FullRingDropsTheOldestWithoutGrowing) {
    TrailRenderer* t = Make(R"("time": 100, "minVertexDistance": 0.1, "maxPoints": 8)");
    Run(t, 50, 0.5f);
    EXPECT_EQ(t->pointCount(), 8);
    EXPECT_FLOAT_EQ(t->Point(7).position.z, 25.0f);
    EXPECT_FLOAT_EQ(t->Point(0).position.z, 21.5f);
}

TEST_F(TrailRendererTest, WidthAndColourRunFromHeadToTail) {
    TrailRenderer* t = Make(R"("time": 1, "startWidth": 0.4, "endWidth": 0.0, "minVertexDistance": 0.01,
                               "color": "#FFFFFF", "endColor": "#FFFFFF00")");
    Run(t, 30, 0.1f);
    const int last = t->pointCount() - 1;
    EXPECT_NEAR(t->WidthAt(last), 0.4f, 1e-4f);
    EXPECT_NEAR(t->ColorAt(last).a, 1.0f, 1e-4f);
    EXPECT_NEAR(t->WidthAt(0), 0.2f, 0.02f);  // half a second old of one
    EXPECT_NEAR(t->ColorAt(0).a, 0.5f, 0.02f);
}

TEST_F(TrailRendererTest, NotEmittingRecordsNothingNew) {
    TrailRenderer* t = Make(R"("time": 5, "emitting": false)");
    Run(t, 20, 0.3f);
    EXPECT_EQ(t->pointCount(), 0);
}

TEST_F(TrailRendererTest, ReenablingStartsClean) {
    TrailRenderer* t = Make(R"("time": 5, "minVertexDistance": 0.1)");
    Run(t, 10, 0.3f);
    t->gameObject()->SetActive(false);
    EXPECT_TRUE(TrailRenderer::Active().empty());
    t->transform()->SetPosition({0, 0, 50});
    t->gameObject()->SetActive(true);
    engine.Frame(kFrame);
    ASSERT_EQ(t->pointCount(), 1);
    EXPECT_FLOAT_EQ(t->Point(0).position.z, 50.0f);
}
