#pragma once
// ProceduralRig: moves a character's limbs from its Animator's parameters, without clips.
// Limbs are descendants found by name (Body, Head, ArmL, ArmR, LegL, LegR by default; a missing one
// is skipped). Each limb's pose at Start is its rest pose; every Update sets rest pose plus motion:
//   idle      a gentle breathing bob
//   walk      arms and legs swing in opposition, a bob per step        ("Walk" true)
//   run       faster, wider, leaning forward                            ("Run" true; wins over Walk)
//   Blend     the float "Blend" (0..1) makes walk and run up to `blendBoost` faster and wider
//   cheer     arms up and little hops: while the bool "Complete" is true, or for `cheerDuration`
//             after the trigger "Complete" (consumed by the rig)
// Changes between states ease over `transitionTime`. Everything runs on Time::deltaTime() times the
// animator's speed. Parameters the animator does not declare read as off, without warnings.
// Limbs turn about their own origin, so each sits at its joint (hip, shoulder, neck) with its mesh as a
// child hanging below it (-y); swings turn about local x, raised arms about local z.
// Vertical motion (bob, breathing, hops) goes to the top-level limbs only (those with no other limb
// above them), so a head parented under the body is not lifted twice. OnDisable restores the rest pose.
#include <array>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace engine {

class Animator;
class Fields;
class GameObject;

class ProceduralRig : public Component {
    ENGINE_COMPONENT(ProceduralRig)
public:
    enum Limb { Body, Head, ArmL, ArmR, LegL, LegR, kLimbCount };

    std::string bodyName = "Body", headName = "Head", armLName = "ArmL", armRName = "ArmR", legLName = "LegL",
                legRName = "LegR";
    std::string walkParameter = "Walk", runParameter = "Run", blendParameter = "Blend",
                completeParameter = "Complete";

    float walkSwing = 35.0f;       // degrees each way
    float runSwing = 60.0f;
    float walkCycle = 1.8f;        // full strides (left and right) per second
    float runCycle = 2.8f;
    float armSwingRatio = 0.8f;    // arm swing relative to legs
    float bobHeight = 0.05f;       // per step, walking; 1.5x running
    float runLean = 12.0f;         // degrees forward
    float blendBoost = 0.5f;       // Blend = 1 adds this fraction to speed and swing
    float breatheHeight = 0.015f;
    float breatheRate = 0.4f;      // breaths per second
    float cheerArmAngle = 150.0f;  // degrees raised sideways
    float jumpHeight = 0.25f;
    float jumpRate = 1.6f;         // hops per second
    float cheerDuration = 1.5f;    // after a trigger
    float transitionTime = 0.15f;

    static void Describe(Fields& f);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The limb object found at Start, or null.
    GameObject* GetLimb(Limb limb) const { return limbs_[limb].object.Get(); }
    // Eased state weights, 0..1 (for tests and tools).
    float gaitWeight() const { return gait_; }
    float runWeight() const { return run_; }
    float cheerWeight() const { return cheer_; }

private:
    struct LimbState {
        Ref<GameObject> object;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool topLevel = false;
        // The last turn Update gave the limb, and what its transform kept of it (renormalised).
        glm::quat givenRotation{0.0f, 0.0f, 0.0f, 0.0f};
        glm::quat keptRotation{0.0f, 0.0f, 0.0f, 0.0f};
    };
    void Bind();
    void ApplyRest();
    Animator* ResolveAnimator();

    std::array<LimbState, kLimbCount> limbs_{};
    bool bound_ = false;
    Ref<Animator> animator_;
    bool warnedNoAnimator_ = false;
    float gait_ = 0.0f, run_ = 0.0f, cheer_ = 0.0f;
    float stridePhase_ = 0.0f, breathPhase_ = 0.0f, hopPhase_ = 0.0f;  // radians
    float cheerTimer_ = 0.0f;
};

}  // namespace engine
