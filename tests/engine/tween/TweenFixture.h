#pragma once
// An engine with one object, frames of exact binary-fraction lengths, and a log capture that fails the test
// on any warning or error the test did not claim (claim with logs.Clear() after asserting on them).
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace tween_test {

class TweenFixture : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(logs.Count(engine::LogLevel::Warning), 0) << FirstLine();
        EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << FirstLine();
    }

    // Frames of dt until `seconds` have passed.
    void Run(float seconds, float dt = 0.125f) {
        for (float t = 0; t < seconds - 1e-6f; t += dt) engine.Frame(dt);
    }
    float X() const { return box->transform()->localPosition().x; }
    std::string FirstLine() const { return logs.lines.empty() ? std::string() : logs.lines.front().message; }

    engine::Engine engine;
    engine::CaptureLogSink logs;
    engine::GameObject* box = engine::GameObject::Create("Box");
};

}  // namespace tween_test
