#pragma once
// SpeedShow: the floating power label over a runner, "<sprite=0>" (the power icon) followed by the
// power. Its PositionConstraint's source 0 is pointed at the runner's anchor by whoever makes the label.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class PositionConstraint;
class WorldText;
}  // namespace engine

class SpeedShow : public engine::Component {
    ENGINE_COMPONENT(SpeedShow)
public:
    static void Describe(engine::Fields& f);

    engine::Ref<engine::WorldText> speedNum;  // the first 3D text on the label or below it

    // The constraint on the label's own object.
    engine::PositionConstraint* tar() const;
    void SetTar(engine::PositionConstraint* constraint);

    // Finds the text and the constraint.
    void Awake() override;

    void RefreshSpeedNum(int speed);
    // Makes the label follow `anchor`: source 0 becomes the anchor with weight 1.
    void Follow(engine::GameObject* anchor);

private:
    engine::Ref<engine::PositionConstraint> tar_;
};
