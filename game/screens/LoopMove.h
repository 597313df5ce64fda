#pragma once
// LoopMove: moves its object by `offset` from where it rests and back, over and over, while it is enabled
// (a hint's dragging hand, a bobbing arrow). Disabling puts it back at rest for its next showing.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

class LoopMove : public engine::Component {
    ENGINE_COMPONENT(LoopMove)
public:
    static void Describe(engine::Fields& f);

    glm::vec3 offset{0.0f, 30.0f, 0.0f};  // local units
    float seconds = 0.5f;                 // one way

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::TweenHandle move_;
    glm::vec3 rest_{0.0f};
};
