#pragma once
// The core drives routines through its system hooks and never includes them: the layer check must refuse this.
#include "engine/base/Log.h"
#include "engine/routine/Routine.h"
