#pragma once
// PositionConstraint: keeps its object at the weighted mean of its sources' world positions plus
// translationOffset (world units), as the camera rig follows the character.
//
// It runs after every LateUpdate of the frame (ConstraintSystem, a standard system of every engine), so
// sources moved in Update or LateUpdate are followed the same frame.
// A source that is itself constrained is solved first. Sources that are gone or have weight <= 0 are
// skipped; with none left the object stays put.
//   position = lerp(translationAtRest, mean + translationOffset, weight), per affected axis;
// with weight 1 that is exactly mean + offset. constraintActive false (or the component disabled)
// leaves the object alone. Axes with affectX/Y/Z false keep the object's own value.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/List.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace engine {

class Fields;
class GameObject;

struct ConstraintSource {
    Ref<GameObject> source;
    float weight = 1.0f;
    static void Describe(Fields& f);
};

class PositionConstraint : public Component {
    ENGINE_COMPONENT(PositionConstraint)
public:
    List<ConstraintSource> sources;
    glm::vec3 translationOffset{0.0f};
    glm::vec3 translationAtRest{0.0f};
    bool constraintActive = true;
    float weight = 1.0f;
    bool affectX = true, affectY = true, affectZ = true;

    static void Describe(Fields& f);

    void AddSource(GameObject* source, float sourceWeight = 1.0f) { sources.push_back({source, sourceWeight}); }
    // Moves the object now (the system calls it once per frame).
    void Solve();

    void OnEnable() override;
    void OnDisable() override;
    ~PositionConstraint() override;

    // Engine bookkeeping: index in the system's list and the pass it was last solved in.
    int& activeListSlot() { return activeSlot_; }
    uint64_t solvedPass = 0;

private:
    int activeSlot_ = -1;
};

}  // namespace engine
