#pragma once
// RunInfo: the run display inside the gaming panel. It shows the distance run (every physics step of a
// run), counts the race clock down and ends the run when it has run out, and pays money as the distance
// reaches whole multiples of creatMoneyDistance: the money is stored at once and a pop-up carrying the
// amount grows at the character and flies to the money counter, which is refreshed when it arrives.
//
// Clock: "00:{runTime}" at the start and again 1 s later, one less every further second, then the empty
// text and OnRunComplete at runTime + 1 s.
#include <string>
#include <vector>

#include "engine/base/List.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace engine {
class Text;
}

class GameEvent;
class GameInfo;
class PlayerControl;

class RunInfo : public engine::Component {
    ENGINE_COMPONENT(RunInfo)
public:
    static constexpr float kGrowTime = 0.2f;    // pop-up: 0 to 1.5 times its size
    static constexpr float kGrowScale = 1.5f;
    static constexpr float kSettleTime = 0.1f;  // back to its size
    static constexpr float kFlyTime = 0.5f;     // to the money counter
    static constexpr float kScatter = 0.3f;     // world units around the character where it appears

    static void Describe(engine::Fields& f);

    // Scene data.
    engine::Ref<engine::Text> distance;
    engine::Ref<engine::Text> timer;

    // Run-time state.
    engine::Ref<GameEvent> gameEvent;
    engine::Ref<GameInfo> gameInfo;
    engine::Ref<PlayerControl> player;
    // Floored distances already paid in this run, in order; starts as {0}.
    engine::List<int> creatMoneyList;

    // On the first activation, which may come in the same call as StartTimer: takes the singletons and
    // listens for the distance and the return.
    void Awake() override;

    // The display is going away (its panel closed): pop-ups still in flight go back to the pool instead
    // of staying where their flight stopped.
    void OnDisable() override;

    // Starts the race clock (once per run, right after the panel shows the display).
    void StartTimer();
    // Listener of OnDistanceChange: the distance label and any payout due.
    void RefreshDistance();
    // Listener of OnClickReturn: the distance back to 0 and the paid list emptied.
    void OnClickReturn();

    // The label's text for a clock value: "00:" and the value in its shortest form, one digit padded.
    static std::string TimerText(float seconds);
    // The floored distance as a 32-bit int, stopping at the int limits.
    static int FloorDistance(float distance);

private:
    engine::Routine RunTimer();
    engine::Routine CreatMoney(int num);
    void Park(engine::GameObject* popup);

    engine::List<engine::Ref<engine::GameObject>> flying_;  // pop-ups of payouts not yet arrived
};
