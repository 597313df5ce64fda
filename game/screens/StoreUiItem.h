#pragma once
// StoreUiItem: one skin cell of the store. A locked cell sits under its lock mask and cannot be tapped;
// tapping an unlocked one highlights it and makes its skin the chosen one.
#include <memory>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

class SkinUiData;
class StoreScrollPage;

class StoreUiItem : public engine::Component {
    ENGINE_COMPONENT(StoreUiItem)
public:
    static void Describe(engine::Fields& f);

    // Shows `data` and listens to the cell's button; returns this cell.
    virtual StoreUiItem* Init(std::shared_ptr<SkinUiData> data, StoreScrollPage* parentPage);
    virtual void UpdateUi() {}

    void SetSelectImage(bool active);
    // Unlocks the cell's skin and makes it the chosen one, in the save as on screen.
    void SetUnlock();
    // Shows the cell unlocked and the chosen skin worn, once the save holds both.
    void ShowUnlocked();
    void OnClick();

    bool IsUnlock() const;

    engine::Ref<engine::Image> mainImg;
    engine::Ref<engine::GameObject> maskObj;
    engine::Ref<engine::GameObject> selectImg;
    engine::Ref<engine::Button> btn;

    std::shared_ptr<SkinUiData> Data;
    engine::Ref<StoreScrollPage> mParentPage;

private:
    void ShowLocked(bool locked);
};
