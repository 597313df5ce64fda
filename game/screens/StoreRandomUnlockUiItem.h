#pragma once
// StoreRandomUnlockUiItem: the cell of the store's template; a StoreUiItem as it is.
#include "game/screens/StoreUiItem.h"

class StoreRandomUnlockUiItem : public StoreUiItem {
    ENGINE_COMPONENT(StoreRandomUnlockUiItem)
public:
    static void Describe(engine::Fields& f) { StoreUiItem::Describe(f); }
};
