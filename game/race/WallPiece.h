#pragma once
// WallPiece: one brick of a wall. When the running character's contact has let the brick go (it is no
// longer kinematic), the brick is thrown ahead of the character and tumbles, instead of only dropping
// where it stood. Contacts that do not let it go leave it alone, and so does a character that is not
// checking contacts (on its glide home after a race it passes loose bricks by).
//
// The component is enabled only while its brick flies (the template stores it disabled; trigger
// callbacks reach it either way): a brick that comes to rest is left to sleep, and one that fell off
// the wall's floor is stopped once it is out of sight below the track, instead of falling for ever
// and keeping the physics busy. The repair after the return brings both back as it does every moved
// brick.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}

class WallPiece : public engine::Component {
    ENGINE_COMPONENT(WallPiece)
public:
    static constexpr float kOutOfSight = -4.0f;   // world y below the track where a falling brick stops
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
    // While thrown: done once the brick sleeps or is moved by code again; stops it below the track.
    void FixedUpdate() override;

private:
    bool thrown_ = false;
    engine::Ref<engine::Rigidbody> body_;  // found when thrown: the flight's every step reads it
};
