/*
 * Stands in for a drawing backend by copying a frame's lists into members and counting frames and
 * live meshes. The copies matter because the frame's spans point at lists the base device clears
 * and refills, so each Execute replaces what the last one kept.
 */
#include "engine/render/NullRenderDevice.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

bool NullRenderDevice::ReadPixels(std::span<uint8_t> rgba) {
    std::fill(rgba.begin(), rgba.end(), uint8_t{0});
    Log::Warning("NullRenderDevice: ReadPixels has no pixels to give");
    return false;
}

bool NullRenderDevice::UploadMesh(MeshId, const MeshData&) {
    // Nothing is stored per mesh, so the count relies on one release for each successful upload.
    ++meshesAlive_;
    return true;
}

void NullRenderDevice::ReleaseMesh(MeshId) { --meshesAlive_; }

void NullRenderDevice::Execute(const RenderFrame& frame) {
    // assign() keeps capacity, so a steady frame allocates nothing here either.
    opaque_.assign(frame.opaqueBatches.begin(), frame.opaqueBatches.end());
    transparent_.assign(frame.transparentBatches.begin(), frame.transparentBatches.end());
    instances_.assign(frame.instances.begin(), frame.instances.end());
    shadow_.assign(frame.shadowBatches.begin(), frame.shadowBatches.end());
    effects_.assign(frame.effectBatches.begin(), frame.effectBatches.end());
    verts3D_.assign(frame.vertices3D.begin(), frame.vertices3D.end());
    batches2D_.assign(frame.batches2D.begin(), frame.batches2D.end());
    verts2D_.assign(frame.vertices2D.begin(), frame.vertices2D.end());
    ++framesExecuted_;
}

}  // namespace engine
