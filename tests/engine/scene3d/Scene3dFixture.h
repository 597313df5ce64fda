#pragma once
// A fresh engine per test with the module's types registered, scene loading from JSON text, and
// lookups of root objects by "/"-separated path.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "engine/scene3d/Scene3dTypes.h"

namespace scene3d_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class Scene3dTest : public ::testing::Test {
protected:
    Scene3dTest() { engine::RegisterScene3dTypes(); }

    void LoadScene(const std::string& json) { engine.ReplaceActiveScene(engine::ReadSceneText(json, "test.json")); }

    engine::GameObject* Object(const std::string& path) {
        const auto slash = path.find('/');
        const std::string root = path.substr(0, slash);
        for (const auto& r : engine.activeScene().roots())
            if (r->name() == root)
                return slash == std::string::npos ? r.get() : r->FindChild(path.substr(slash + 1));
        return nullptr;
    }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }

    engine::Engine engine;
};

}  // namespace scene3d_test
