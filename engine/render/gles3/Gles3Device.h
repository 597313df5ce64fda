#pragma once
// The GL backend. It needs a current context on the calling thread: GL ES 3.0 or desktop GL 3.3 core
// (the shader version line is chosen from the context at creation). It draws into whichever framebuffer
// is bound when EndFrame runs, and must be destroyed while its context is still current.
#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

// Null, with an error log saying why, when there is no usable context or a shader does not build.
// budget: the room of its frame lists (the engine's MemoryBudget::device).
std::unique_ptr<RenderDevice> CreateGles3Device(const DeviceBudget& budget = {});
// GL_RENDERER of the current context ("" without one): tells a software rasteriser from a GPU.
std::string CurrentGlRenderer();

}  // namespace engine
