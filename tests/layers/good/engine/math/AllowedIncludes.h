#pragma once
// Maths may log.
#include "engine/base/Log.h"
#include "engine/math/MathUtil.h"
