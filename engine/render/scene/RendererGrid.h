#pragma once
// RendererGrid: every live MeshRenderer binned by where it stands, on a grid of square cells over the
// ground (x-z), so a frame visits only the cells that meet the view and a track of any length costs what
// is on screen. Renderers join and leave through MeshRenderer's listener; a renderer is re-binned only
// after its transform (or an ancestor's) moved, which the transform reports to its watchers. Nothing
// is scanned per frame for objects that stand still, whether in view or not.
//
// Renderers too large for a cell, and a second renderer on an already watched transform, go on a short
// list that every frame visits. Cell bounds only grow (they are loose), so a cell never hides a renderer
// that was binned in it. A cell's renderers are chained through their entries, so moving one from cell to
// cell (pieces flying across the scene) never asks for memory. The grid is process-wide: scene renderers
// share it through Acquire / Release, and it listens only while someone holds it.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/PoolAllocator.h"
#include "engine/core/Budget.h"
#include "engine/core/Transform.h"
#include "engine/scene3d/MeshRenderer.h"

namespace engine {

class RendererGrid final : public MeshRendererListener, public TransformWatcher {
public:
    static constexpr float kCellSize = 16.0f;

    // The grid, listening from the first Acquire (which bins every renderer live then) to the last Release.
    static RendererGrid& Acquire();
    static void Release();

    struct Stats {
        int renderers = 0;    // live renderers known
        int cells = 0;        // cells that hold at least one renderer
        int cellsInView = 0;  // of those, the ones the last query visited
        int candidates = 0;   // renderers the last query handed out
        int rebinned = 0;     // renderers the last query re-binned after a move
    };

    // Frustum planes (a, b, c, d) with a*x + b*y + c*z + d >= 0 inside, as RenderDevice extracts them.
    using Planes = std::array<glm::vec4, 6>;
    static Planes FrustumPlanes(const glm::mat4& viewProj);

    // Re-bins what moved since the last query, then calls visit(renderer, worldMatrix) for every renderer
    // in a cell that meets the view (GL clip space of viewProj) and every renderer on the always-visited
    // list. The visitor may not enable, disable or destroy renderers.
    template <class Visit>
    void ForEachInView(const glm::mat4& viewProj, Visit&& visit);

    const Stats& stats() const { return stats_; }

    // MeshRendererListener / TransformWatcher
    void OnRendererLive(MeshRenderer& renderer) override;
    void OnRendererGone(MeshRenderer& renderer) override;
    void OnTransformMoved(Transform& transform, uint32_t cookie) override;

private:
    static constexpr int32_t kNoCell = -1;
    static constexpr int32_t kAlways = -2;
    static constexpr uint32_t kEnd = UINT32_MAX;

    struct Entry {
        MeshRenderer* renderer = nullptr;  // null while the entry is free
        Transform* transform = nullptr;
        int32_t cell = kNoCell;
        uint32_t previous = kEnd, next = kEnd;  // neighbours in the cell's (or the always list's) chain
        bool watched = false;
        bool queued = false;
    };
    // A chain of entries: the renderers of one cell, or the always-visited ones.
    struct Chain {
        uint32_t first = kEnd;
        uint32_t count = 0;
    };
    struct Cell {
        glm::ivec2 coord{0};
        Chain renderers;
        float minY = 0.0f, maxY = 0.0f, reach = 0.0f;  // loose: the binned centres' heights and radii
        bool boundsSet = false;
        int32_t liveSlot = -1;  // index in liveCells_, -1 while empty
    };
    template <class Visit>
    void VisitChain(const Chain& chain, Visit& visit);

    RendererGrid() = default;
    void Start();
    void Stop();
    void Bin(uint32_t index);
    void Unbin(uint32_t index);
    void Place(uint32_t index, int32_t cell);
    int32_t CellAt(glm::ivec2 coord);
    void FlushMoved();
    bool CellInView(const Cell& cell, const Planes& planes) const;
    // The cells under the view's ground rectangle, widened by a cell for renderers reaching out of theirs;
    // returns how many, or -1 when the view is unbounded (a far plane at infinity, a degenerate matrix).
    static long long ViewCellRange(const glm::mat4& viewProj, glm::ivec2& lo, glm::ivec2& hi);
    static uint64_t CellKey(glm::ivec2 c) {
        return (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.y);
    }

    int holders_ = 0;
    std::vector<Entry> entries_;
    std::vector<uint32_t> freeEntries_;
    std::vector<uint32_t> moved_;
    std::vector<Cell> cells_;
    std::vector<int32_t> liveCells_;  // cells holding renderers, for the query to test
    std::unordered_map<uint64_t, int32_t, std::hash<uint64_t>, std::equal_to<uint64_t>,
                       PoolAllocator<std::pair<const uint64_t, int32_t>>>
        cellIndex_;
    Chain always_;
    Stats stats_;
    RenderBudget budget_;  // the room of the lists above: the engine's MemoryBudget::render, taken at Start
};

template <class Visit>
void RendererGrid::VisitChain(const Chain& chain, Visit& visit) {
    for (uint32_t i = chain.first; i != kEnd;) {
        const Entry& e = entries_[i];
        ++stats_.candidates;
        visit(*e.renderer, e.transform->localToWorldMatrix());
        i = e.next;
    }
}

template <class Visit>
void RendererGrid::ForEachInView(const glm::mat4& viewProj, Visit&& visit) {
    FlushMoved();
    const Planes planes = FrustumPlanes(viewProj);
    stats_.cellsInView = 0;
    stats_.candidates = 0;
    auto visitCell = [&](const Cell& cell) {
        if (!CellInView(cell, planes)) return;
        ++stats_.cellsInView;
        VisitChain(cell.renderers, visit);
    };
    // A short view (the fog ends it) looks its few cells up by coordinate; a long one tests every cell
    // that holds renderers, after a cheap test against the view's ground rectangle.
    glm::ivec2 lo, hi;
    const long long span = ViewCellRange(viewProj, lo, hi);
    if (span >= 0 && span < static_cast<long long>(liveCells_.size())) {
        for (int z = lo.y; z <= hi.y; ++z)
            for (int x = lo.x; x <= hi.x; ++x)
                if (const auto it = cellIndex_.find(CellKey({x, z})); it != cellIndex_.end())
                    if (const Cell& cell = cells_[static_cast<size_t>(it->second)]; cell.renderers.count > 0)
                        visitCell(cell);
    } else {
        for (const int32_t c : liveCells_) {
            const Cell& cell = cells_[static_cast<size_t>(c)];
            if (span >= 0 && (cell.coord.x < lo.x || cell.coord.x > hi.x || cell.coord.y < lo.y || cell.coord.y > hi.y))
                continue;
            visitCell(cell);
        }
    }
    VisitChain(always_, visit);
}

}  // namespace engine
