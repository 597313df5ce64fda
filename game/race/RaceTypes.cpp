/*
 * Asks TypeRegistry once for each of the twelve component types of the race, so that a single call
 * of RegisterRaceTypes brings them all to the registry.
 */
#include "game/race/RaceTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/race/BrokenWall.h"
#include "game/race/CompletePanel.h"
#include "game/race/CreatGround.h"
#include "game/race/CreatMoney.h"
#include "game/race/GamingCreatNpc.h"
#include "game/race/GroundItem.h"
#include "game/race/ItemRotate.h"
#include "game/race/NPCCC.h"
#include "game/race/RunInfo.h"
#include "game/race/StartCheck.h"
#include "game/race/TitleAnima.h"
#include "game/race/WallPiece.h"

// The results are dropped, as the calls are made for their effect on the registry. A new race
// component joins with its header above and a Get line here.
void RegisterRaceTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Get<CreatGround>();
    TypeRegistry::Get<GroundItem>();
    TypeRegistry::Get<BrokenWall>();
    TypeRegistry::Get<WallPiece>();
    TypeRegistry::Get<StartCheck>();
    TypeRegistry::Get<NPCCC>();
    TypeRegistry::Get<GamingCreatNpc>();
    TypeRegistry::Get<RunInfo>();
    TypeRegistry::Get<CreatMoney>();
    TypeRegistry::Get<CompletePanel>();
    TypeRegistry::Get<TitleAnima>();
    TypeRegistry::Get<ItemRotate>();
}
