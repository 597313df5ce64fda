#pragma once
// GamingCreatNpc: the race runner spawner ("NpcSpawner" in the scene). From OnStartRun to OnRunComplete it
// counts down a random interval every frame and then places one runner: two in three are fast, 10 units
// behind the character with a much higher power; one in three is slow, creatDistance ahead with half the
// character's power (only while the character's power is at least minPower). Runners come from
// GameInfo.gamingNpcPool when it has one and from the template GameInfo.creatNpc otherwise. The interval
// and the kind keep their values while spawning is off, so the next race goes on where the last stopped.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

class GameEvent;
class GameInfo;
class NPCCC;
class PlayerControl;

class GamingCreatNpc : public engine::Component {
    ENGINE_COMPONENT(GamingCreatNpc)
public:
    static constexpr float kFastBehind = 10.0f;   // units behind the character a fast runner starts
    static constexpr float kSideSpread = 1.0f;    // units either side of the character's x

    static void Describe(engine::Fields& f);

    // Scene data.
    float minCreatTime = 1.0f;
    float maxCreatTime = 2.0f;
    float creatDistance = 20.0f;  // units ahead of the character a slow runner starts
    int minPower = 0;             // below this power every runner is fast

    // Run-time state.
    engine::Ref<GameInfo> gameInfo;
    engine::Ref<GameEvent> gameEvent;
    engine::Ref<PlayerControl> player;
    bool startCreat = false;
    bool slow = false;       // the next runner's kind
    float creatTime = 0.0f;  // seconds to the next runner

    // Takes the singletons, draws the first interval and listens for the start and end of the run.
    void Awake() override;
    // The spawn countdown.
    void Update() override;

    // Draws the next kind (slow with probability 1/3) and interval.
    void Refresh();
    void StartCreat() { startCreat = true; }
    void StopCreat() { startCreat = false; }

private:
    NPCCC* TakeRunner();
};
