/*
 * Moves a holder's children so that they trail an anchor or line up behind it. FixedUpdate picks
 * the mode on each physics step: with follow on, RefreshTar computes the targets and MoveFollow
 * then applies them, otherwise an armed LineUp runs once. tar and tarLook carry the targets
 * between the first two, entry k - 1 belonging to child k.
 */
#include "game/feeding/FollowAnima.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/Tween.h"

ENGINE_DEFINE_TYPE(FollowAnima)

void FollowAnima::Describe(engine::Fields& f) { f.Field("fistTar", &FollowAnima::fistTar); }

void FollowAnima::Start() {
    engine::Transform* self = transform();
    if (engine::GameObject* anchor = fistTar.Get())
        self->SetPosition(anchor->transform()->position());
    else
        engine::Log::Error("FollowAnima: no anchor (fistTar); the pieces stay where they are", this);
    for (int i = 0; i < self->childCount(); ++i)
        self->GetChild(i)->SetLocalPosition(glm::vec3(0.0f, 0.0f, -kStartSpacing * static_cast<float>(i)));
    tar.clear();
    tarLook.clear();
}

void FollowAnima::FixedUpdate() {
    // The code below uses fistTar and child 0 unchecked. Returning here also leaves canCheck_
    // armed, so a line-up waits until there is a piece to place.
    if (transform()->childCount() == 0 || !fistTar) return;
    if (follow) {
        RefreshTar();
        MoveFollow();
    } else if (canCheck_) {
        LineUp();
        canCheck_ = false;
    }
}

void FollowAnima::RefreshTar() {
    // Targets come from the positions at the start of the step, before the head moves, so a movement of
    // the anchor reaches piece k after k steps.
    tar.clear();
    tarLook.clear();
    engine::Transform* self = transform();
    const int n = self->childCount();
    for (int k = 1; k < n; ++k) {
        engine::Transform* ahead = self->GetChild(k - 1);
        const glm::vec3 a = ahead->localPosition();
        const glm::vec3 b = self->GetChild(k)->localPosition();
        const glm::vec3 u = engine::SafeNormalize(a - b);
        // u points from the piece toward the one ahead, so the target lies on the piece's own
        // side. With the piece ahead at z 0 and this one at z -0.5, the target is z -0.15.
        tar.push_back(a - u * kChainSpacing);
        tarLook.push_back(ahead->rotation());
    }
}

void FollowAnima::MoveFollow() {
    engine::Transform* self = transform();
    engine::Transform* head = self->GetChild(0);
    head->SetPosition(fistTar->transform()->position());
    // The quaternion's w comes first, so this is the identity rotation in world space.
    head->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const int n = self->childCount();
    if (n < 2) return;
    for (int k = 1; k < n && static_cast<size_t>(k - 1) < tar.size(); ++k) {
        engine::Transform* piece = self->GetChild(k);
        piece->SetLocalPosition(tar[static_cast<size_t>(k - 1)]);
        // Only a tenth of the gap closes per step: a piece 90 degrees off is about 81 off after
        // one step, so turns ripple softly down the chain.
        piece->SetRotation(engine::QuatBlend(piece->rotation(), tarLook[static_cast<size_t>(k - 1)], kTurnShare));
    }
}

void FollowAnima::LineUp() {
    engine::Transform* anchor = fistTar->transform();
    engine::Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i) {
        // The row's places are taken in world space once, now.
        const glm::vec3 target = anchor->TransformPoint(glm::vec3(0.0f, 0.0f, -kRowSpacing * static_cast<float>(i)));
        engine::Tween::Move(self->GetChild(i), target, kRowTime);
    }
}
