#pragma once
// FollowAnima: arranges one food holder's pieces (its children, child 0 the head).
//   follow on:  a chain. The head sits on fistTar, upright; each later piece settles 0.15 local units
//               behind where the piece ahead was one physics step earlier, turning a tenth of the way
//               toward that piece's rotation per step.
//   follow off: on the next physics step, while CanCheck is armed, the pieces tween once into a row behind
//               fistTar, 0.1 apart; then nothing until the line-up is armed again.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/List.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class FollowAnima : public engine::Component {
    ENGINE_COMPONENT(FollowAnima)
public:
    static constexpr float kChainSpacing = 0.15f;  // local units between neighbours in the chain
    static constexpr float kTurnShare = 0.1f;       // share of the rotation gap closed per step
    static constexpr float kRowSpacing = 0.1f;      // units between neighbours in the line-up
    static constexpr float kRowTime = 0.5f;         // seconds of the line-up tweens
    static constexpr float kStartSpacing = 0.01f;   // pieces present at start-up, before the first step

    static void Describe(engine::Fields& f);

    engine::Ref<engine::GameObject> fistTar;  // the anchor on the character where the head sits
    bool follow = true;

    // Per piece after the head: its chain target in the holder's local space and its target world
    // rotation, rebuilt in place every step.
    engine::List<glm::vec3> tar;
    engine::List<glm::quat> tarLook;

    // The one-time line-up is armed.
    bool CanCheck() const { return canCheck_; }
    void SetCanCheck(bool on) { canCheck_ = on; }

    // Moves the holder onto the anchor and spaces the pieces it already holds.
    void Start() override;
    void FixedUpdate() override;

private:
    void RefreshTar();
    void MoveFollow();
    void LineUp();

    bool canCheck_ = true;
};
