/*
 * Asks the type registry for the screens' component and asset types, one call per type. The
 * returned entries are not kept: the calls are made for their effect on the registry. The includes
 * above serve only these calls, so a type's include and its line belong together.
 */
#include "game/screens/ScreensTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/screens/BackKey.h"
#include "game/screens/FinishLevelButton.h"
#include "game/screens/FirstRunHints.h"
#include "game/screens/GameSound.h"
#include "game/screens/LevelItem.h"
#include "game/screens/LevelProgressBar.h"
#include "game/screens/LoopMove.h"
#include "game/screens/MoneyRewardEffect.h"
#include "game/screens/PanelCloser.h"
#include "game/screens/PlayerSkin.h"
#include "game/screens/PressTrigger.h"
#include "game/screens/PrivacyPanel.h"
#include "game/screens/PulseScale.h"
#include "game/screens/SkinData.h"
#include "game/screens/StoreRandomUnlockUiItem.h"
#include "game/screens/StoreScrollPage.h"
#include "game/screens/StoreUiItem.h"
#include "game/screens/TapCatcher.h"
#include "game/screens/ViewBeginPanel.h"
#include "game/screens/ViewGameCompletePanel.h"
#include "game/screens/ViewGameFailPanel.h"
#include "game/screens/ViewGamingPanel.h"
#include "game/screens/ViewPrizePanel.h"
#include "game/screens/ViewStorePanel.h"

// The plain structs SkinIcon, SkinAssetData and SkinOutfit have no line here: they carry no
// ENGINE_COMPONENT and are described as values inside SkinData.
void RegisterScreensTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Get<BackKey>();
    TypeRegistry::Get<GameSound>();
    TypeRegistry::Get<FinishLevelButton>();
    TypeRegistry::Get<FirstRunHints>();
    TypeRegistry::Get<LoopMove>();
    TypeRegistry::Get<LevelItem>();
    TypeRegistry::Get<LevelProgressBar>();
    TypeRegistry::Get<MoneyRewardEffect>();
    TypeRegistry::Get<PanelCloser>();
    TypeRegistry::Get<PressTrigger>();
    TypeRegistry::Get<PrivacyPanel>();
    TypeRegistry::Get<PulseScale>();
    TypeRegistry::Get<ViewBeginPanel>();
    TypeRegistry::Get<ViewGamingPanel>();
    TypeRegistry::Get<ViewGameCompletePanel>();
    TypeRegistry::Get<ViewGameFailPanel>();
    TypeRegistry::Get<ViewPrizePanel>();
    TypeRegistry::Get<ViewStorePanel>();
    TypeRegistry::Get<StoreScrollPage>();
    // Listed beside its subclass StoreRandomUnlockUiItem because StoreScrollPage looks up its
    // cells by this base type.
    TypeRegistry::Get<StoreUiItem>();
    TypeRegistry::Get<StoreRandomUnlockUiItem>();
    // An asset, not a component; SkinData::Load passes this same registry entry to the resource
    // loader.
    TypeRegistry::Get<SkinData>();
    TypeRegistry::Get<PlayerSkin>();
    TypeRegistry::Get<TapCatcher>();
}
