/*
 * Defines the engine type of the store's cell, whose behaviour comes from StoreUiItem.
 */
#include "game/screens/StoreRandomUnlockUiItem.h"

#include "engine/core/Describe.h"

ENGINE_DEFINE_TYPE(StoreRandomUnlockUiItem)
