#pragma once
// StartCheck: the start-line zone, a trigger volume across the track. When the character has stood still
// in it for 0.3 s, the zone takes the character from the touch input, walks it onto the line, turns it
// down the track and counts down startTimer seconds while taps add power and the start runners appear.
// At zero the label reads "RUN", the character runs and OnStartRun is raised. OnClickReturn resets it.
//
// Scene contract: the zone's first child is the countdown display (it flies up after the start and comes
// back on return); `timer` is a world label on it, hidden until the countdown; `timerSliderValue` is a
// filled image showing how far the countdown has run.
//
//   state     isStart  endMove   left by
//   Waiting   false    false     the hold test passing
//   Walking   true     true      arrival on tarPos (both routines start)
//   Counting  true     false     the counter reaching 0 (OnStartRun)
//   Started   true     false     OnClickReturn
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Collider;
class GameObject;
class Image;
class WorldText;
}  // namespace engine

class GameEvent;
class GameInfo;
class PlayerControl;

class StartCheck : public engine::Component {
    ENGINE_COMPONENT(StartCheck)
public:
    static constexpr float kStandStill = 0.3f;     // seconds of standing still that start the race
    static constexpr float kWalkStep = 0.02f;      // units per physics step onto the line, not scaled by time
    static constexpr float kTurnShare = 0.1f;      // share of the turn toward the line per step
    static constexpr float kFaceTrackTime = 0.5f;  // seconds to turn down the track on arrival
    static constexpr float kRunnerInterval = 0.5f; // seconds between two start runners appearing
    static constexpr float kDisplayRise = 10.0f;   // units the countdown display flies up after the start
    static constexpr float kDisplayRiseTime = 2.0f;
    static constexpr float kResetTime = 1.0f;      // seconds the display takes to come back on return

    static void Describe(engine::Fields& f);

    // Scene data.
    int startTimer = 3;                         // countdown length in whole seconds
    engine::Ref<engine::WorldText> timer;       // the countdown label
    engine::Ref<engine::Image> timerSliderValue;  // fill 0..1: how far the countdown has run

    // Run-time state.
    engine::Ref<PlayerControl> player;
    engine::Ref<GameInfo> gameInfo;
    engine::Ref<GameEvent> gameEvent;
    engine::Ref<engine::GameObject> timerObj;  // the countdown display, the zone's child 0
    glm::vec3 timerObjStartPos{0.0f};
    float checkTimer = kStandStill;  // standing still left before the zone triggers
    bool isStart = false;            // triggered, until the next return
    bool endMove = false;            // the character is being walked onto tarPos
    glm::vec3 tarPos{0.0f};          // the spot on the line: the zone's x and z, the character's y

    // Takes the singletons, listens for the return and notes the display's place and the line's spot.
    void Start() override;
    // The hold test, once per physics step for every body in the zone.
    void OnTriggerStay(engine::Collider* other) override;
    // The walk onto the line while endMove.
    void FixedUpdate() override;

    // Listener of OnClickReturn: back to Waiting, the display heading home and the fill to 0. The
    // countdown's last wait and the display's flight up stop here, so after a short race the display
    // never stays up or leaves again once home.
    void OnClickReturn();

private:
    engine::Routine StartTimer();
    engine::Routine ShowNpc();
    void SetLabel(std::string_view text);

    engine::RoutineHandle countdown_;     // StartTimer, until it has sent the display up
    engine::TweenHandle displayTweener_;  // the display's flight up, or home
};
