#pragma once
// BrokenWall: a wall across the track. Its children but the last are the pieces (each a box collider
// trigger on a kinematic rigid body, tagged "Wall"); a world label among the children shows the distance
// (its object tagged "Text", with a trigger collider). The character knocks pieces loose and hides the
// label on contact; after the return to the start the wall puts every moved piece back over 2 s and fades
// a hidden label in again.
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/List.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class WorldText;
}

class GameEvent;

class BrokenWall : public engine::Component {
    ENGINE_COMPONENT(BrokenWall)
public:
    static constexpr float kRepairDelay = 1.0f;  // seconds after the return before the pieces move
    static constexpr float kRepairTime = 2.0f;

    static void Describe(engine::Fields& f);

    // Run-time state, filled at set-up.
    engine::Ref<GameEvent> gameEvent;
    engine::Ref<engine::WorldText> tipsNum;  // the distance label
    engine::List<glm::vec3> startPos;       // world position of each piece when the wall was set up
    engine::List<glm::vec3> startRotation;  // world Euler angles of each piece then

    // May come before set-up (the builder calls it right after making the wall).
    void SetText(int distance);

    // The whole scene exists and the builder has placed the wall: listens for the return and records
    // where every piece stands.
    void Start() override;

    // Listener of OnClickReturn.
    void OnClickRetuen();

private:
    engine::Routine ReturnToBack();
    engine::WorldText* FindLabel();
};
