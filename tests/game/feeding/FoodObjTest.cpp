// A food piece's model bobs between its rest place and 0.1 up, starting after a random pause of up to 2 s.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/feeding/FoodObj.h"

using engine::GameObject;

TEST(FoodObj, TheModelBobsUpAndDownForeverAfterAPauseOfAtMostTwoSeconds) {
    engine::Engine engine;
    // A fixed seed makes the random pause the same on every run.
    engine::Random::Seed(7);
    GameObject* piece = GameObject::Create("Piece");
    GameObject* model = GameObject::Create("Model", piece);
    GameObject::Create("Second", piece);  // only the first child moves
    piece->AddComponent<FoodObj>();

    const float dt = 1.0f / 60;
    float movedAt = -1;
    // 150 frames are 2.5 s, which covers the longest pause of 2 s with room to spare. A negative
    // movedAt means no movement yet, so a model that never moves fails the assertion below.
    for (int frame = 1; frame <= 150 && movedAt < 0; ++frame) {
        engine.Frame(dt);
        if (model->transform()->localPosition().y > 0.0f) movedAt = frame * dt;
    }
    ASSERT_GT(movedAt, 0.0f) << "the bob starts within 2 s (and a frame or two)";

    // The lowest height starts at 1, far above the bob, so the last check fails unless the top was
    // reached first.
    float highest = 0, lowestAfterTop = 1;
    bool reachedTop = false;
    for (int frame = 0; frame < 150; ++frame) {
        engine.Frame(dt);
        const glm::vec3 p = model->transform()->localPosition();
        EXPECT_FLOAT_EQ(p.x, 0.0f);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
        EXPECT_LE(p.y, 0.1f + 1e-5f);
        EXPECT_GE(p.y, -1e-5f);
        highest = std::max(highest, p.y);
        if (p.y > 0.099f) reachedTop = true;
        // Recorded only after the top, because the climb starts near 0 and would satisfy the check
        // without any descent.
        if (reachedTop) lowestAfterTop = std::min(lowestAfterTop, p.y);
    }
    EXPECT_NEAR(highest, 0.1f, 1e-3f);
    EXPECT_LT(lowestAfterTop, 0.02f) << "it comes back down";
    EXPECT_EQ(GameObject::Find("Second")->transform()->localPosition(), glm::vec3(0.0f));
}

TEST(FoodObj, APieceWithoutAModelSaysSo) {
    engine::Engine engine;
    engine::CaptureLogSink logs;
    GameObject::Create("Bare")->AddComponent<FoodObj>();
    engine.Frame(1.0f / 60);
    // The piece still gets its frame; the missing child is reported once.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "no model child"), 1);
}
