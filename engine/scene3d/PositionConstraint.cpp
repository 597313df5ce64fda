/*
 * Blends the world positions of weighted sources into one target and moves the object there.
 * OnEnable adds the constraint to the current ConstraintSystem; OnDisable and the destructor take
 * it off again. Solve reads the sources as they stand when it runs, so a source that is itself
 * constrained has to be solved first.
 */
#include "engine/scene3d/PositionConstraint.h"

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/ConstraintSystem.h"

namespace engine {

ENGINE_DEFINE_TYPE(PositionConstraint)

void ConstraintSource::Describe(Fields& f) {
    f.Field("source", &ConstraintSource::source);
    f.Field("weight", &ConstraintSource::weight);
}

void PositionConstraint::Describe(Fields& f) {
    f.Field("sources", &PositionConstraint::sources);
    f.Field("translationOffset", &PositionConstraint::translationOffset);
    f.Field("translationAtRest", &PositionConstraint::translationAtRest);
    f.Field("constraintActive", &PositionConstraint::constraintActive);
    f.Field("weight", &PositionConstraint::weight);
    f.Field("affectX", &PositionConstraint::affectX);
    f.Field("affectY", &PositionConstraint::affectY);
    f.Field("affectZ", &PositionConstraint::affectZ);
}

void PositionConstraint::Solve() {
    if (!constraintActive) return;
    glm::vec3 sum{0.0f};
    float total = 0.0f;
    // Weights need not add up to 1: sources at x = 0 and x = 4 with weights 1 and 3 give sum 12
    // and total 4, so the mean is 3.
    for (const ConstraintSource& s : sources) {
        GameObject* o = s.source.Get();
        if (!o || s.weight <= 0.0f) continue;
        sum += o->transform()->position() * s.weight;
        total += s.weight;
    }
    if (total <= 0.0f) return;
    const glm::vec3 target = sum / total + translationOffset;
    // At weight 1 the blend is skipped, so rounding cannot move the result off the target.
    const glm::vec3 blended = weight == 1.0f ? target : translationAtRest + (target - translationAtRest) * weight;
    Transform* t = transform();
    const glm::vec3 current = t->position();
    const glm::vec3 next{affectX ? blended.x : current.x, affectY ? blended.y : current.y,
                         affectZ ? blended.z : current.z};
    // An object already in place is not written, so its transform stays untouched.
    if (next != current) t->SetPosition(next);
}

void PositionConstraint::OnEnable() {
    if (ConstraintSystem* system = ConstraintSystem::Current()) system->Add(this);
}
void PositionConstraint::OnDisable() {
    if (ConstraintSystem* system = ConstraintSystem::Current()) system->Remove(this);
}
PositionConstraint::~PositionConstraint() {
    if (ConstraintSystem* system = ConstraintSystem::Current()) system->Remove(this);
}

}  // namespace engine
