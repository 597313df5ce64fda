#pragma once
// The core sits on the base and maths.
#include "engine/base/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
