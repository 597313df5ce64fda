#pragma once
// The view framework knows nothing of the game.
#include "game/ui/UIPanel.h"
