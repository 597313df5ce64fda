#pragma once
// Physics sits beside rendering, not above it: this include is refused.
#include "engine/base/Log.h"
#include "engine/render/RenderDevice.h"
