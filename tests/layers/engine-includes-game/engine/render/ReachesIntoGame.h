#pragma once
// Engine code that reaches into the game: the layer check must refuse it.
#include "game/feeding/FoodObj.h"
