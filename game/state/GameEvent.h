#pragma once
// GameEvent: the scene's six event channels, through which the feeding phase, the race and the screens
// talk without holding each other's methods. Listeners are added at run time; a raise calls them at once,
// in the order they were added.
#include "game/state/FoodTag.h"
#include "game/state/GameEventChannel.h"
#include "game/state/Singleton_Mono.h"

class GameEvent : public Singleton_Mono<GameEvent> {
    ENGINE_COMPONENT(GameEvent)
public:
    static void Describe(engine::Fields& f);

    GameEventChannel<FoodTag> OnOpenBuyPanel;  // the player stood still in a shop of this food
    GameEventChannel<> OnDistanceChange;       // every physics step of a run, after RunDistance changed
    GameEventChannel<> OnStartRun;             // the countdown reached zero and the run began
    GameEventChannel<> OnRunComplete;          // the run clock ran out
    GameEventChannel<> OnMoneyChange;          // the stored money changed; read it from GameData
    GameEventChannel<> OnClickReturn;          // back to the start after a run
};
