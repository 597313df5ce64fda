#pragma once
// The state layer below the feeding layer: including it is refused.
#include "game/feeding/GameInfo.h"
