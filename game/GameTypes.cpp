#include "game/GameTypes.h"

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
#include "game/feeding/SpeedShow.h"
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
#include "game/sdk/SDKInit.h"
#include "game/sdk/SdkConfig.h"
#include "game/state/GameEvent.h"
#include "game/state/GameManager.h"
#include "game/screens/BackKey.h"
#include "game/screens/GameSound.h"
#include "game/screens/LevelItem.h"
#include "game/screens/LevelProgressBar.h"
#include "game/screens/MoneyRewardEffect.h"
#include "game/screens/PanelCloser.h"
#include "game/screens/PressTrigger.h"
#include "game/screens/PulseScale.h"
#include "game/screens/ViewBeginPanel.h"
#include "game/screens/PlayerSkin.h"
#include "game/screens/SkinData.h"
#include "game/screens/StoreRandomUnlockUiItem.h"
#include "game/screens/StoreScrollPage.h"
#include "game/screens/StoreUiItem.h"
#include "game/screens/ViewGameCompletePanel.h"
#include "game/screens/ViewGameFailPanel.h"
#include "game/screens/ViewPrizePanel.h"
#include "game/screens/ViewGamingPanel.h"
#include "game/screens/ViewStorePanel.h"

void RegisterGameTypes() {
    using engine::TypeRegistry;
    // state
    TypeRegistry::Get<GameManager>();
    TypeRegistry::Get<GameEvent>();
    // feeding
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
    // race: track and walls
    TypeRegistry::Get<CreatGround>();
    TypeRegistry::Get<GroundItem>();
    TypeRegistry::Get<BrokenWall>();
    TypeRegistry::Get<WallPiece>();
    // race: start line and runners
    TypeRegistry::Get<StartCheck>();
    TypeRegistry::Get<NPCCC>();
    TypeRegistry::Get<GamingCreatNpc>();
    // race: run display, result panel, decorations
    TypeRegistry::Get<RunInfo>();
    TypeRegistry::Get<CreatMoney>();
    TypeRegistry::Get<CompletePanel>();
    TypeRegistry::Get<TitleAnima>();
    TypeRegistry::Get<ItemRotate>();
    // sdk
    TypeRegistry::Get<SDKInit>();
    TypeRegistry::Get<SdkConfig>();
    // screens
    TypeRegistry::Get<BackKey>();
    TypeRegistry::Get<GameSound>();
    TypeRegistry::Get<LevelItem>();
    TypeRegistry::Get<LevelProgressBar>();
    TypeRegistry::Get<MoneyRewardEffect>();
    TypeRegistry::Get<PanelCloser>();
    TypeRegistry::Get<PressTrigger>();
    TypeRegistry::Get<PulseScale>();
    TypeRegistry::Get<ViewBeginPanel>();
    TypeRegistry::Get<ViewGamingPanel>();
    TypeRegistry::Get<ViewGameCompletePanel>();
    TypeRegistry::Get<ViewGameFailPanel>();
    TypeRegistry::Get<ViewPrizePanel>();
    TypeRegistry::Get<ViewStorePanel>();
    TypeRegistry::Get<StoreScrollPage>();
    TypeRegistry::Get<StoreUiItem>();
    TypeRegistry::Get<StoreRandomUnlockUiItem>();
    TypeRegistry::Get<SkinData>();
    TypeRegistry::Get<PlayerSkin>();
}
