#pragma once
// Maths sits on the base only: the layer check must refuse this.
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
