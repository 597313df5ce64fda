#pragma once
// State may use the engine, the view framework and the game's UI entry.
#include "engine/base/Log.h"
#include "game/state/GameData.h"
#include "game/ui/UIManager.h"
#include <vector>
