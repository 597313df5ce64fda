#pragma once
// TitleAnima: keeps a title's children moving for as long as it lives. With `rotate` child 0 rocks to
// -25 degrees about z and back, once a second each way; otherwise every child bobs 0.2 units up and back,
// once a second each way, each starting 0.2 s after the one before.
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class TitleAnima : public engine::Component {
    ENGINE_COMPONENT(TitleAnima)
public:
    static constexpr float kRockAngle = -25.0f;
    static constexpr float kBobHeight = 0.2f;
    static constexpr float kPassTime = 1.0f;     // one way of a loop
    static constexpr float kChildDelay = 0.2f;   // between the bobs of neighbours

    static void Describe(engine::Fields& f);

    bool rotate = false;

    void Start() override;

private:
    engine::Routine Anima();
};
