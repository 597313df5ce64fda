#pragma once
// The core drives tweens through its system hooks and never includes them: the layer check must refuse this.
#include "engine/base/Log.h"
#include "engine/tween/TweenManager.h"
