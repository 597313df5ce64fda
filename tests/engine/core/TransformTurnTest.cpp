// Turns given in degrees: objects turned one after another by the same or by different angles (the
// way a frame's scripts turn them) each end with their own turns, in self and in world space.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

using namespace engine;

TEST(TransformTurn, RepeatedAndAlternatingTurnsEachApplyTheirOwnAngles) {
    Engine engine;
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    a->SetLocalEulerAngles({10, 0, 0});
    b->SetLocalEulerAngles({0, 0, 30});
    struct Turn {
        Transform* who;
        glm::vec3 degrees;
        bool world;
    };
    const std::vector<Turn> turns = {
        {a, {0, 0.5f, 0}, true},  {b, {0, 0.5f, 0}, true},  {a, {0, 0.5f, 0}, true}, {b, {0, 0.25f, 0}, true},
        {a, {0, 0.5f, 0}, false}, {b, {0, 0.5f, 0}, false}, {a, {20, 0, 5}, false},  {b, {20, 0, 5}, true},
        {a, {0, 0, 0}, false},    {b, {-0.0f, 0, 0}, true}, {a, {0, 200, 0}, true},  {b, {0, 200, 0}, false},
    };
    glm::quat expectA = a->localRotation(), expectB = b->localRotation();
    for (size_t i = 0; i < turns.size(); ++i) {
        SCOPED_TRACE(i);
        const Turn& t = turns[i];
        glm::quat& expect = t.who == a ? expectA : expectB;
        const glm::quat r = QuatFromEuler(t.degrees);
        expect = t.world ? r * expect : expect * r;
        t.who->Rotate(t.degrees, t.world);
        for (const auto& [got, want] : {std::pair{a, expectA}, std::pair{b, expectB}})
            EXPECT_GT(std::abs(glm::dot(got->rotation(), want)), 1.0f - 1e-6f);
    }
}
