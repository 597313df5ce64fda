#pragma once
// A backend that draws nothing: it keeps what each frame would have drawn, for tests and for headless
// runs that need no pictures.
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

class NullRenderDevice final : public RenderDevice {
public:
    explicit NullRenderDevice(const DeviceBudget& budget = {}) : RenderDevice(budget) {}
    std::string_view backendName() const override { return "null"; }
    // Fills rgba with zeros and returns false (with a warning): this backend keeps no pixels.
    bool ReadPixels(std::span<uint8_t> rgba) override;

    int framesExecuted() const { return framesExecuted_; }
    int meshesAlive() const { return meshesAlive_; }
    // The last frame's batches, as the GL backend would have drawn them.
    const std::vector<MeshBatch>& opaqueBatches() const { return opaque_; }
    const std::vector<MeshBatch>& transparentBatches() const { return transparent_; }
    const std::vector<MeshInstance>& instances() const { return instances_; }
    const std::vector<QuadBatch3D>& shadowBatches() const { return shadow_; }
    const std::vector<QuadBatch3D>& effectBatches() const { return effects_; }
    const std::vector<QuadVertex3D>& vertices3D() const { return verts3D_; }
    const std::vector<QuadBatch2D>& batches2D() const { return batches2D_; }
    const std::vector<QuadVertex2D>& vertices2D() const { return verts2D_; }

protected:
    bool UploadMesh(MeshId id, const MeshData& mesh) override;
    void ReleaseMesh(MeshId id) override;
    void Execute(const RenderFrame& frame) override;

private:
    int framesExecuted_ = 0;
    int meshesAlive_ = 0;
    std::vector<MeshBatch> opaque_, transparent_;
    std::vector<MeshInstance> instances_;
    std::vector<QuadBatch3D> shadow_, effects_;
    std::vector<QuadVertex3D> verts3D_;
    std::vector<QuadBatch2D> batches2D_;
    std::vector<QuadVertex2D> verts2D_;
};

}  // namespace engine
