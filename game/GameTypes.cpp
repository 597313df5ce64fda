/*
 * Registers the game's types by running the state, feeding, race, sdk and screens registration
 * functions one after another.
 */
#include "game/GameTypes.h"

#include "game/feeding/FeedingTypes.h"
#include "game/race/RaceTypes.h"
#include "game/screens/ScreensTypes.h"
#include "game/sdk/SdkTypes.h"
#include "game/state/StateTypes.h"

void RegisterGameTypes() {
    RegisterStateTypes();
    RegisterFeedingTypes();
    RegisterRaceTypes();
    RegisterSdkTypes();
    RegisterScreensTypes();
}
