/*
 * Builds a character's pose from a handful of Animator parameters. Bind finds the limb objects
 * once and stores their rest poses; Update then reads the parameters, eases three state weights
 * (gait, run, cheer), advances three phases and turns these into one height offset and one turn
 * per limb. Poses are computed from the stored rest pose, not from last frame's result, so errors
 * do not build up and ApplyRest can undo the motion. The weights, phases and cheer timer carry
 * over between frames until OnDisable zeroes them.
 */
#include "engine/scene3d/ProceduralRig.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/scene3d/Animator.h"

namespace engine {

ENGINE_DEFINE_TYPE(ProceduralRig)

namespace {
constexpr float kTwoPi = 2.0f * kPi;

// Searches depth first and returns the first match, so with duplicate names the one in the earlier
// branch wins, even if another lies nearer the root. The root itself is not tested. The result is
// a plain pointer into the hierarchy; Bind keeps it in a Ref.
GameObject* FindDescendant(const GameObject* root, const std::string& name) {
    for (const auto& child : root->children()) {
        if (child->name() == name) return child.get();
        if (GameObject* found = FindDescendant(child.get(), name)) return found;
    }
    return nullptr;
}

// Looks the parameter up before reading it, so an undeclared name or one of another type gives
// false without reaching GetBool.
bool ReadBool(Animator& a, const std::string& name) {
    const AnimatorParameter* p = a.GetParameter(name);
    return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) &&
           a.GetBool(name);
}

// Accepts Int as well as Float, so an integer parameter of 1 gives a full blend; any other type
// reads as 0.
float ReadFloat(Animator& a, const std::string& name) {
    const AnimatorParameter* p = a.GetParameter(name);
    if (!p) return 0.0f;
    if (p->type == AnimatorParameterType::Float) return a.GetFloat(name);
    if (p->type == AnimatorParameterType::Int) return static_cast<float>(a.GetInteger(name));
    return 0.0f;
}

// Keeps a phase small so that adding a tiny step to it stays precise over a long run. Only the
// upper end is handled: phases must not run backwards, which holds for the clamped animator speed
// in Update.
float Wrap(float phase) { return phase >= kTwoPi ? std::fmod(phase, kTwoPi) : phase; }
}  // namespace

// The strings are given separately from the member pointers, so renaming a member does not change
// its described name. Weights, phases and the timer are running state and are not described.
void ProceduralRig::Describe(Fields& f) {
    f.Field("bodyName", &ProceduralRig::bodyName);
    f.Field("headName", &ProceduralRig::headName);
    f.Field("armLName", &ProceduralRig::armLName);
    f.Field("armRName", &ProceduralRig::armRName);
    f.Field("legLName", &ProceduralRig::legLName);
    f.Field("legRName", &ProceduralRig::legRName);
    f.Field("walkParameter", &ProceduralRig::walkParameter);
    f.Field("runParameter", &ProceduralRig::runParameter);
    f.Field("blendParameter", &ProceduralRig::blendParameter);
    f.Field("completeParameter", &ProceduralRig::completeParameter);
    f.Field("walkSwing", &ProceduralRig::walkSwing);
    f.Field("runSwing", &ProceduralRig::runSwing);
    f.Field("walkCycle", &ProceduralRig::walkCycle);
    f.Field("runCycle", &ProceduralRig::runCycle);
    f.Field("armSwingRatio", &ProceduralRig::armSwingRatio);
    f.Field("bobHeight", &ProceduralRig::bobHeight);
    f.Field("runLean", &ProceduralRig::runLean);
    f.Field("blendBoost", &ProceduralRig::blendBoost);
    f.Field("breatheHeight", &ProceduralRig::breatheHeight);
    f.Field("breatheRate", &ProceduralRig::breatheRate);
    f.Field("cheerArmAngle", &ProceduralRig::cheerArmAngle);
    f.Field("jumpHeight", &ProceduralRig::jumpHeight);
    f.Field("jumpRate", &ProceduralRig::jumpRate);
    f.Field("cheerDuration", &ProceduralRig::cheerDuration);
    f.Field("transitionTime", &ProceduralRig::transitionTime);
}

void ProceduralRig::Start() { Bind(); }

void ProceduralRig::Bind() {
    // Must stay in the order of the Limb enum: the index i picks the name here and the slot in
    // limbs_, which Update reads again through Body, Head and so on.
    const std::string* names[kLimbCount] = {&bodyName, &headName, &armLName, &armRName, &legLName, &legRName};
    int found = 0;
    for (int i = 0; i < kLimbCount; ++i) {
        LimbState& limb = limbs_[i];
        GameObject* o = names[i]->empty() ? nullptr : FindDescendant(gameObject(), *names[i]);
        limb.object = o;
        if (!o) continue;
        ++found;
        limb.restPosition = o->transform()->localPosition();
        limb.restRotation = o->transform()->localRotation();
    }
    // Runs as a second pass because a limb's ancestor may come later in the array; all objects
    // must be known before parents are compared. The walk up stops at the rig's own object. With
    // Head parented under Body, Body stays top level and Head does not.
    for (LimbState& limb : limbs_) {
        GameObject* o = limb.object.Get();
        if (!o) continue;
        limb.topLevel = true;
        for (GameObject* up = o->parent(); up && up != gameObject(); up = up->parent())
            for (const LimbState& other : limbs_)
                if (other.object.Get() == up) limb.topLevel = false;
    }
    if (found == 0) Log::Warning("ProceduralRig: no limb objects found under \"" + gameObject()->name() + "\"", this);
    bound_ = true;
}

// Searches again whenever the cached reference is empty, so an Animator added later, or replacing
// a destroyed one, is picked up. Parents are preferred to children. The warning is given once, not
// on each frame without an Animator.
Animator* ProceduralRig::ResolveAnimator() {
    if (Animator* a = animator_.Get()) return a;
    Animator* a = GetComponentInParent<Animator>();
    if (!a) a = GetComponentInChildren<Animator>(true);
    animator_ = a;
    if (!a && !warnedNoAnimator_) {
        warnedNoAnimator_ = true;
        Log::Warning("ProceduralRig: no Animator on \"" + gameObject()->name() + "\" or above it; idling", this);
    }
    return a;
}

void ProceduralRig::Update() {
    // Covers an Update that comes before Start has bound the limbs.
    if (!bound_) Bind();
    Animator* animator = ResolveAnimator();
    // Without an animator the rig runs at normal speed. A negative speed counts as 0, which holds
    // the phases still instead of running them backwards.
    const float dt = Time::deltaTime() * (animator ? std::max(animator->speed, 0.0f) : 1.0f);

    bool walk = false, runOn = false, cheerHeld = false;
    float blend = 0.0f;
    if (animator) {
        walk = ReadBool(*animator, walkParameter);
        runOn = ReadBool(*animator, runParameter);
        blend = Clamp01(ReadFloat(*animator, blendParameter));
        const AnimatorParameter* complete = animator->GetParameter(completeParameter);
        if (complete && complete->type == AnimatorParameterType::Trigger) {
            if (animator->ConsumeTrigger(completeParameter)) {
                // Firing the trigger again during a cheer sets the full time again instead of
                // adding to it. The hop phase returns to 0 so that the first hop leaves from the
                // ground.
                cheerTimer_ = cheerDuration;
                hopPhase_ = 0.0f;
            }
        } else if (complete && complete->type == AnimatorParameterType::Bool) {
            cheerHeld = animator->GetBool(completeParameter);
        }
    }
    // Also runs in the frame that set the timer: with a cheerDuration of 1.5 and a dt of 0.02,
    // that frame ends at 1.48.
    if (cheerTimer_ > 0.0f) cheerTimer_ = std::max(cheerTimer_ - dt, 0.0f);
    const bool cheering = cheerHeld || cheerTimer_ > 0.0f;

    // Ease towards the state the parameters ask for.
    const float ease = transitionTime > 0.0f ? dt / transitionTime : 1.0f;
    // ease is the largest change in one frame. With a dt of 0.03 and a transitionTime of 0.15 it
    // is 0.2, so a full change takes five frames. A transitionTime of 0 or less gives 1, a jump,
    // and avoids the division by zero.
    gait_ = MoveTowards(gait_, (walk || runOn) ? 1.0f : 0.0f, ease);
    run_ = MoveTowards(run_, runOn ? 1.0f : 0.0f, ease);
    cheer_ = MoveTowards(cheer_, cheering ? 1.0f : 0.0f, ease);

    const float boost = 1.0f + blendBoost * blend;
    // The boost scales both pace and swing. At full run with blend 1 and the default settings it
    // is 1.5, giving 2.8 * 1.5 = 4.2 strides a second and a leg swing of 90 degrees.
    const float cycle = LerpUnclamped(walkCycle, runCycle, run_) * boost;
    stridePhase_ = Wrap(stridePhase_ + dt * cycle * kTwoPi);
    breathPhase_ = Wrap(breathPhase_ + dt * breatheRate * kTwoPi);
    hopPhase_ = Wrap(hopPhase_ + dt * jumpRate * kPi);  // |sin| repeats every pi: jumpRate hops a second

    const float sway = std::sin(stridePhase_);
    // Fades the walking motion out as the cheer fades in, so raised arms do not swing as well.
    const float calm = 1.0f - cheer_;
    const float swing = gait_ * LerpUnclamped(walkSwing, runSwing, run_) * boost * calm;
    // Three parts are added: steps, breathing and hops. The absolute sine peaks twice per stride,
    // once for each foot. Breathing fades as the gait weight rises, and at a full run the step
    // part reaches 0.05 * 1.5 = 0.075.
    const float lift = gait_ * bobHeight * (1.0f + 0.5f * run_) * std::abs(std::sin(stridePhase_)) * calm +
                       (1.0f - gait_) * breatheHeight * std::sin(breathPhase_) +
                       cheer_ * jumpHeight * std::abs(std::sin(hopPhase_));

    glm::vec3 euler[kLimbCount]{};
    euler[Body] = {gait_ * run_ * runLean * calm - 5.0f * cheer_, 0.0f, 0.0f};
    // Twice the stride phase makes the head nod once per step instead of once per stride.
    euler[Head] = {gait_ * 3.0f * std::sin(2.0f * stridePhase_) - 8.0f * cheer_, 0.0f, 0.0f};
    euler[LegL] = {-swing * sway, 0.0f, 0.0f};
    euler[LegR] = {swing * sway, 0.0f, 0.0f};
    // Arms swing against the legs; cheering raises them sideways (ArmL sits on -x, ArmR on +x).
    euler[ArmL] = {swing * armSwingRatio * sway, 0.0f, -cheerArmAngle * cheer_};
    euler[ArmR] = {-swing * armSwingRatio * sway, 0.0f, cheerArmAngle * cheer_};

    for (int i = 0; i < kLimbCount; ++i) {
        GameObject* o = limbs_[i].object.Get();
        if (!o) continue;
        Transform* t = o->transform();
        LimbState& limb = limbs_[i];
        // Only what changed is set: a limb's move re-dates its whole subtree (meshes, outfits), and most
        // limbs keep their place (all but the top-level ones) or their turn (idling) frame after frame.
        const glm::vec3 position = limb.restPosition + glm::vec3(0.0f, limb.topLevel ? lift : 0.0f, 0.0f);
        if (position != t->localPosition()) t->SetLocalPosition(position);
        // The transform keeps a renormalised copy of a turn: compare with the last one given and kept.
        const glm::quat rotation = limb.restRotation * QuatFromEuler(euler[i]);
        // The first test catches a new turn, the second a transform that something else has turned
        // since, ApplyRest included. The zero quaternions the limb starts with match no real
        // rotation, so the first frame sets it.
        if (rotation != limb.givenRotation || t->localRotation() != limb.keptRotation) {
            t->SetLocalRotation(rotation);
            limb.givenRotation = rotation;
            limb.keptRotation = t->localRotation();
        }
    }
}

// Limbs that were not found or are gone are skipped, so this does nothing before Bind has run.
void ProceduralRig::ApplyRest() {
    for (const LimbState& limb : limbs_) {
        GameObject* o = limb.object.Get();
        if (!o) continue;
        o->transform()->SetLocalPosition(limb.restPosition);
        o->transform()->SetLocalRotation(limb.restRotation);
    }
}

void ProceduralRig::OnDisable() {
    // A pooled character comes back standing still, not mid-stride.
    ApplyRest();
    // The limb bindings and rest poses are kept, since bound_ stays true: enabling again starts
    // from the rest pose of the first Bind.
    gait_ = run_ = cheer_ = 0.0f;
    stridePhase_ = breathPhase_ = hopPhase_ = 0.0f;
    cheerTimer_ = 0.0f;
}

}  // namespace engine
