#include "game/race/WallPiece.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/feeding/PlayerControl.h"
#include "game/state/Haptics.h"
#include "game/state/SoundCue.h"

ENGINE_DEFINE_TYPE(WallPiece)

void WallPiece::Describe(engine::Fields&) {}

void WallPiece::OnTriggerEnter(engine::Collider* other) {
    // A new touch by the character: a brick put back after a run can be thrown again.
    if (other && other->CompareTag("Player")) thrown_ = false;
}

void WallPiece::OnTriggerStay(engine::Collider* other) {
    // Stays come after every Enter of the step, so the character's own contact has already run.
    if (thrown_ || !other || !other->CompareTag("Player")) return;
    const PlayerControl* runner = other->GetComponentInParent<PlayerControl>();
    // A character that is not checking contacts (gliding home) passes loose bricks by.
    if (runner && !runner->CanCheck()) return;
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body || body->isMovedByCode()) return;
    thrown_ = true;
    body_ = body;
    SetEnabled(true);
    SoundCues::Raise(SoundCue::WallBurst);
    Haptics::Feel(HapticCue::WallBurst);

    const float runSpeed = runner ? runner->runSpeed : 0.0f;
    const float forward = std::clamp(runSpeed * kCarry, kMinForward, kMaxForward);
    const float dx = transform()->position().x - other->transform()->position().x;
    // The spread comes from the brick's own place in its wall, not from the shared generator: how many
    // bricks a run knocks over must not shift the draws of the runners and their powers.
    // The wall's distance goes in too, so no two walls burst alike.
    const engine::Transform* wall = transform()->parent();
    const auto along = static_cast<uint32_t>(engine::RoundToInt(wall ? wall->localPosition().z : 0.0f));
    uint32_t seed = static_cast<uint32_t>(transform()->siblingIndex()) * 2654435761u + along * 40503u + 0x9E3779B9u;
    auto next = [&seed](float lo, float hi) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const float side = (dx >= 0.0f ? 1.0f : -1.0f) * next(0.2f, kSpread);
    body->SetVelocity(glm::vec3(side, next(kMinLift, kMaxLift), forward));
    body->SetAngularVelocity(glm::vec3(next(-kMaxSpin, kMaxSpin), next(-kMaxSpin, kMaxSpin), next(-kMaxSpin, kMaxSpin)));
}

void WallPiece::FixedUpdate() {
    if (!body_) body_ = GetComponent<engine::Rigidbody>();  // enabled other than by a throw
    engine::Rigidbody* body = body_.Get();
    if (!body || body->isMovedByCode() || body->isSleeping()) {
        SetEnabled(false);
        return;
    }
    if (transform()->position().y < kOutOfSight) {
        body->SetIsKinematic(true);  // rests where it is, unseen, until the repair
        SetEnabled(false);
    }
}
