#pragma once
// PulseScale: makes its object grow and shrink back, over and over, while it is enabled (the begin
// panel's "Tap to start"). The pulse runs from the object's scale when it is enabled to `peak` times it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

class PulseScale : public engine::Component {
    ENGINE_COMPONENT(PulseScale)
public:
    static void Describe(engine::Fields& f);

    float peak = 1.1f;     // largest scale, as a multiple of the rest scale
    float seconds = 0.6f;  // one way, rest to peak

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::TweenHandle pulse_;
    glm::vec3 rest_{1.0f};
};
