/*
 * Drives one store cell from a shared SkinUiData record. Init fills in the picture, the lock mask
 * and the highlight; later taps and unlocks write the chosen skin to GameData first and then have
 * PlayerSkin wear it. Init has to come first, because it sets the record and the page that the
 * other methods use. Without a record the cell can still change its own look, but it stores
 * nothing and wears nothing.
 */
#include "game/screens/StoreUiItem.h"

#include <utility>

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/screens/PlayerSkin.h"
#include "game/screens/SkinUiData.h"
#include "game/screens/StoreScrollPage.h"
#include "game/state/GameData.h"

ENGINE_DEFINE_TYPE(StoreUiItem)

void StoreUiItem::Describe(engine::Fields& f) {
    f.Field("mainImg", &StoreUiItem::mainImg);
    f.Field("maskObj", &StoreUiItem::maskObj);
    f.Field("selectImg", &StoreUiItem::selectImg);
    f.Field("btn", &StoreUiItem::btn);
}

StoreUiItem* StoreUiItem::Init(std::shared_ptr<SkinUiData> data, StoreScrollPage* parentPage) {
    Data = std::move(data);
    mParentPage = parentPage;
    // With no record the cell keeps the look it had and gets no click listener.
    if (!Data) return this;
    if (engine::Image* image = mainImg.Get()) {
        image->sprite = Data->MainImg.sprite;
        image->color = Data->MainImg.color;
    }
    if (engine::Button* b = btn.Get()) b->onClick.AddListener(this, &StoreUiItem::OnClick);
    ShowLocked(!Data->IsUnlock());
    SetSelectImage(Data->IsSelect());
    return this;
}

void StoreUiItem::ShowLocked(bool locked) {
    if (engine::GameObject* mask = maskObj.Get()) mask->SetActive(locked);
    if (engine::Button* b = btn.Get()) b->SetInteractable(!locked);
}

void StoreUiItem::SetSelectImage(bool active) {
    if (engine::GameObject* select = selectImg.Get()) select->SetActive(active);
}

void StoreUiItem::SetUnlock() {
    if (Data) {
        // A won skin is unlocked and chosen together, or neither.
        GameData::Transaction win;
        GameData::UnlockSkin(Data->Index);
        GameData::SetCurSelectSkinIndex(Data->Index);
        win.Commit();
    }
    // Comes after the transaction's block, so the save is settled before the skin is worn.
    ShowUnlocked();
}

void StoreUiItem::ShowUnlocked() {
    ShowLocked(false);
    if (!Data) return;
    // The record is told too, since IsUnlock answers from it and not from the mask.
    Data->SetIsUnlock(true);
    PlayerSkin::WearSelected();
}

void StoreUiItem::OnClick() {
    if (StoreScrollPage* page = mParentPage.Get()) page->SetUiItemSelect(this);
    if (!Data) return;
    // WearSelected takes no index, so the choice has to be stored before it runs.
    GameData::SetCurSelectSkinIndex(Data->Index);
    PlayerSkin::WearSelected();
}

bool StoreUiItem::IsUnlock() const { return Data && Data->IsUnlock(); }
