/*
 * Requests the type registry's entry for eleven component types from a single function, so that
 * one call covers them together.
 */
#include "game/feeding/FeedingTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/feeding/BuyPanel.h"
#include "game/feeding/BuyTrigger.h"
#include "game/feeding/ClickAnima.h"
#include "game/feeding/ClickNumAnima.h"
#include "game/feeding/FollowAnima.h"
#include "game/feeding/FoodInfo.h"
#include "game/feeding/FoodObj.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/PlayerControl.h"
#include "game/feeding/PowerPop.h"
#include "game/feeding/SpeedShow.h"

// A further component needs both its include and its own Get line to be covered here.
// FoodInfoSetting has no line because it is a plain struct held by GameInfo, not a component.
void RegisterFeedingTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Get<GameInfo>();
    TypeRegistry::Get<FoodObj>();
    TypeRegistry::Get<PlayerControl>();
    TypeRegistry::Get<FollowAnima>();
    TypeRegistry::Get<FoodInfo>();
    TypeRegistry::Get<BuyPanel>();
    TypeRegistry::Get<BuyTrigger>();
    TypeRegistry::Get<ClickNumAnima>();
    TypeRegistry::Get<ClickAnima>();
    TypeRegistry::Get<SpeedShow>();
    TypeRegistry::Get<PowerPop>();
}
