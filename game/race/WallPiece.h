#pragma once
// WallPiece: one brick of a wall. When the running character's contact has let the brick go (it is no
// longer kinematic), the brick is thrown ahead of the character and tumbles, instead of only dropping
// where it stood. Contacts that do not let it go leave it alone.
#include "engine/core/Component.h"

class WallPiece : public engine::Component {
    ENGINE_COMPONENT(WallPiece)
public:
    static constexpr float kCarry = 1.2f;         // share of the run speed the brick flies off with
    static constexpr float kMinForward = 3.0f;    // units per second, for slow runs
    static constexpr float kMaxForward = 16.0f;   // fast runs would throw bricks out of sight
    static constexpr float kMinLift = 2.0f;
    static constexpr float kMaxLift = 4.5f;
    static constexpr float kSpread = 2.0f;        // sideways, away from the character's line
    static constexpr float kMaxSpin = 9.0f;       // radians per second about each axis

    static void Describe(engine::Fields& f);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

private:
    bool thrown_ = false;
};
