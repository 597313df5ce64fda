#pragma once
// ItemRotate: spins its object about its own up axis at 50 degrees per second.
#include "engine/core/Component.h"

class ItemRotate : public engine::Component {
    ENGINE_COMPONENT(ItemRotate)
public:
    static constexpr float kDegreesPerSecond = 50.0f;

    static void Describe(engine::Fields& f);

    void Update() override;
};
