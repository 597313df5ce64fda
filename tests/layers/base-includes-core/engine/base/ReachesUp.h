#pragma once
// The engine's base knows nothing above it: the layer check must refuse this.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
