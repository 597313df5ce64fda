/*
 * Sorts live mesh renderers into square cells on the x/z ground plane, so that whole cells can be
 * tested against the view. Renderers report when they come and go, and their transforms report
 * moves, which are queued until FlushMoved bins them again; cells are out of date until then. Each
 * renderer has an entry linked by index into one chain: its cell's, or the always chain for those
 * that cannot be binned or watched. The entry's index doubles as the watcher cookie, so entries
 * keep their place while the grid runs.
 */
#include "engine/render/scene/RendererGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshLibrary.h"

namespace engine {
namespace {

// The bounding sphere of a renderer's mesh in its object's space. Taken once per built-in mesh: moving
// renderers (limbs, loose pieces) are re-binned every frame, and a sphere walks all of the mesh's vertices.
void MeshSphere(const MeshRenderer& r, glm::vec3& center, float& radius) {
    struct Sphere {
        glm::vec3 center{0.0f};
        float radius = 1.0f;  // an unknown mesh draws nothing; any small bound will do
    };
    // Built at the first call, in the order of names(), so a name's position there is also its
    // sphere's position here.
    static const std::vector<Sphere> spheres = [] {
        std::vector<Sphere> list;
        for (const std::string_view name : MeshLibrary::names()) {
            const MeshData* mesh = MeshLibrary::Find(name);
            list.push_back({mesh->boundsCenter(), mesh->boundingRadius()});
        }
        return list;
    }();
    const auto names = MeshLibrary::names();
    const auto it = std::find(names.begin(), names.end(), r.mesh);
    const Sphere sphere = it == names.end() ? Sphere{} : spheres[static_cast<size_t>(it - names.begin())];
    center = sphere.center;
    radius = sphere.radius;
}

// The longest of the three axis columns: a scale of (1, 3, 2) gives 3, so a radius of 0.5 becomes
// 1.5.
float MaxScale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

RendererGrid*& Instance() {
    static RendererGrid* grid = nullptr;
    return grid;
}

}  // namespace

RendererGrid& RendererGrid::Acquire() {
    // Never destroyed: renderers may still go away during static destruction.
    RendererGrid*& grid = Instance();
    if (!grid) grid = new RendererGrid();
    // The first holder starts the grid and the last Release stops it; the object itself stays for
    // the next Acquire.
    if (grid->holders_++ == 0) grid->Start();
    return *grid;
}

void RendererGrid::Release() {
    RendererGrid* grid = Instance();
    ENGINE_ASSERT(grid && grid->holders_ > 0, "RendererGrid::Release without Acquire");
    // Where the assert does not stop the program, a surplus Release is ignored and the count stays
    // at zero.
    if (!grid || grid->holders_ <= 0) return;
    if (--grid->holders_ == 0) grid->Stop();
}

RendererGrid::Planes RendererGrid::FrustumPlanes(const glm::mat4& m) {
    // glm stores columns first, so the rows are gathered by hand. A point is inside when -w <= x
    // <= w, and likewise for y and z, so row 3 plus or minus another row gives a plane whose inner
    // side is positive. With the identity matrix the first plane is (1, 0, 0, 1): x = -1 lies on
    // it and x = -2 gives -1, outside.
    const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                              {m[0][1], m[1][1], m[2][1], m[3][1]},
                              {m[0][2], m[1][2], m[2][2], m[3][2]},
                              {m[0][3], m[1][3], m[2][3], m[3][3]}};
    Planes planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                     row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (glm::vec4& p : planes) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
    return planes;
}

// Takes the view volume's eight corners back to world space and returns how many cells their x/z
// bounds cover, with lo and hi both included. Returns -1, leaving lo and hi untouched, when the
// volume has no usable bounds.
long long RendererGrid::ViewCellRange(const glm::mat4& viewProj, glm::ivec2& lo, glm::ivec2& hi) {
    const glm::mat4 inv = glm::inverse(viewProj);
    glm::vec2 a(std::numeric_limits<float>::max()), b(-std::numeric_limits<float>::max());
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 corner =
            inv * glm::vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
        // Written as a negated test so that NaN from a matrix without an inverse is refused too.
        if (!(std::abs(corner.w) > 1e-12f)) return -1;
        const glm::vec2 ground(corner.x / corner.w, corner.z / corner.w);
        a = glm::min(a, ground);
        b = glm::max(b, ground);
    }
    // Renderers are binned by centre with a radius of up to one cell, so one centred a cell
    // outside can still show. Bounds from 0.5 to 2.5 cells widen to -0.5 to 3.5, giving cells -1
    // to 3.
    a -= glm::vec2(kCellSize);
    b += glm::vec2(kCellSize);
    constexpr float kLimit = 1e7f;  // farther than any scene: treat as unbounded
    if (!(a.x > -kLimit && a.y > -kLimit && b.x < kLimit && b.y < kLimit)) return -1;
    lo = {static_cast<int>(std::floor(a.x / kCellSize)), static_cast<int>(std::floor(a.y / kCellSize))};
    hi = {static_cast<int>(std::floor(b.x / kCellSize)), static_cast<int>(std::floor(b.y / kCellSize))};
    // Multiplied as long long: 100000 by 100000 cells would overflow an int.
    return static_cast<long long>(hi.x - lo.x + 1) * static_cast<long long>(hi.y - lo.y + 1);
}

void RendererGrid::Start() {
    // Room for a busy scene's moves and removals from the first frame on (kept across scenes): a stack
    // bursting into thirty flying pieces does not grow the lists mid-frame.
    if (const Engine* engine = Engine::TryGet()) budget_ = engine->budget().render;
    ReserveBudget(moved_, budget_.gridMoved);
    ReserveBudget(freeEntries_, budget_.gridFree);
    ReserveBudget(cells_, budget_.gridCells);  // a long track's ground: cells appear as the character runs into them
    ReserveBudget(liveCells_, budget_.gridLive);
    MeshRenderer::SetListener(this);
    // Takes in the renderers that were live before the listener was set.
    for (MeshRenderer* r : MeshRenderer::Active()) OnRendererLive(*r);
}

void RendererGrid::Stop() {
    MeshRenderer::SetListener(nullptr);
    // Watchers go before the entries are cleared, as their cookies are indices into that list.
    for (Entry& e : entries_)
        if (e.renderer && e.watched) e.transform->RemoveWatcher(this, static_cast<uint32_t>(&e - entries_.data()));
    entries_.clear();
    freeEntries_.clear();
    moved_.clear();
    cells_.clear();
    liveCells_.clear();
    cellIndex_.clear();
    always_ = {};
    stats_ = {};
}

void RendererGrid::OnRendererLive(MeshRenderer& renderer) {
    uint32_t index;
    if (!freeEntries_.empty()) {
        index = freeEntries_.back();
        freeEntries_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    // Taken after emplace_back, which may move the whole list.
    Entry& e = entries_[index];
    e = Entry{};
    e.renderer = &renderer;
    e.transform = renderer.transform();
    ++stats_.renderers;
    if (uint32_t other = 0; e.transform->FindWatcher(this, other)) {
        // Another renderer on this object has the transform watched: visit this one every frame.
        Place(index, kAlways);
        return;
    }
    e.transform->AddWatcher(this, index);
    e.watched = true;
    Bin(index);
}

// Looks the entry up through the transform's watcher when that belongs to this renderer. Otherwise
// the entry is unwatched, and those are all in the always chain, so searching that chain is
// enough.
void RendererGrid::OnRendererGone(MeshRenderer& renderer) {
    Transform* t = renderer.transform();
    uint32_t index = UINT32_MAX;
    if (uint32_t watched = 0; t->FindWatcher(this, watched) && watched < entries_.size() &&
                              entries_[watched].renderer == &renderer)
        index = watched;
    else
        for (uint32_t i = always_.first; i != kEnd; i = entries_[i].next)
            if (entries_[i].renderer == &renderer) index = i;
    if (index == UINT32_MAX) return;
    // Unlinking needs the entry's cell and neighbours, so it comes before the reset.
    Unbin(index);
    Entry& e = entries_[index];
    if (e.watched) t->RemoveWatcher(this, index);
    e = Entry{};  // a queued move of a free entry is skipped
    freeEntries_.push_back(index);
    CheckBudget(freeEntries_, budget_.gridFree);
    --stats_.renderers;
}

void RendererGrid::OnTransformMoved(Transform&, uint32_t cookie) {
    if (cookie >= entries_.size()) return;
    Entry& e = entries_[cookie];
    // The flag keeps an entry that moves several times between flushes to one place in the queue.
    if (!e.renderer || e.queued) return;
    e.queued = true;
    moved_.push_back(cookie);
    CheckBudget(moved_, budget_.gridMoved);
}

void RendererGrid::FlushMoved() {
    stats_.rebinned = 0;
    // Binning reads the matrix, which re-arms the watcher; a move reported meanwhile queues again.
    for (size_t k = 0; k < moved_.size(); ++k) {
        Entry& e = entries_[moved_[k]];
        if (!e.renderer || !e.queued) continue;
        e.queued = false;
        Bin(moved_[k]);
        ++stats_.rebinned;
    }
    moved_.clear();
}

// Puts the entry in the cell under its world sphere's centre and widens that cell's bounds to take
// it in.
void RendererGrid::Bin(uint32_t index) {
    const Entry& e = entries_[index];
    const glm::mat4& world = e.transform->localToWorldMatrix();
    glm::vec3 center;
    float radius;
    MeshSphere(*e.renderer, center, radius);
    const glm::vec3 c(world * glm::vec4(center, 1.0f));
    const float r = radius * MaxScale(world);
    // A sphere larger than a cell could show from beyond the one-cell margin of ViewCellRange, so
    // it is visited every frame. The negated test catches a NaN radius, and the limits keep huge
    // positions out of the integer conversion.
    if (!(r <= kCellSize) || !std::isfinite(c.x) || !std::isfinite(c.z) || std::abs(c.x) > 1e8f ||
        std::abs(c.z) > 1e8f) {
        Place(index, kAlways);
        return;
    }
    const glm::ivec2 coord{static_cast<int>(std::floor(c.x / kCellSize)),
                           static_cast<int>(std::floor(c.z / kCellSize))};
    const int32_t cellIndex = CellAt(coord);
    Place(index, cellIndex);
    // Looked up after CellAt, which may grow the list and move the cells.
    Cell& cell = cells_[static_cast<size_t>(cellIndex)];
    if (!cell.boundsSet) {
        cell.minY = cell.maxY = c.y;
        cell.reach = r;
        cell.boundsSet = true;
    } else {
        // Bounds grow and do not shrink until the cell empties. With centres at heights 1 and 5,
        // maxY stays 5 after the higher one comes down, which costs a wasted visit but hides
        // nothing.
        cell.minY = std::min(cell.minY, c.y);
        cell.maxY = std::max(cell.maxY, c.y);
        cell.reach = std::max(cell.reach, r);
    }
}

int32_t RendererGrid::CellAt(glm::ivec2 coord) {
    // A new coordinate gets the index the next cell will have. Emptied cells stay in the list, so
    // indices remain valid until Stop.
    const auto [it, added] = cellIndex_.try_emplace(CellKey(coord), static_cast<int32_t>(cells_.size()));
    if (added) {
        cells_.emplace_back();
        cells_.back().coord = coord;
        CheckBudget(cells_, budget_.gridCells);
    }
    return it->second;
}

void RendererGrid::Place(uint32_t index, int32_t cell) {
    Entry& e = entries_[index];
    // A move within the same cell leaves the links alone.
    if (e.cell == cell) return;
    Unbin(index);
    Chain* chain = &always_;
    if (cell >= 0) {
        Cell& c = cells_[static_cast<size_t>(cell)];
        if (c.renderers.count == 0) {
            // An empty cell becomes live with its first renderer and remembers its slot, so Unbin
            // can remove it without a search.
            c.liveSlot = static_cast<int32_t>(liveCells_.size());
            liveCells_.push_back(cell);
            CheckBudget(liveCells_, budget_.gridLive);
        }
        chain = &c.renderers;
    }
    e.cell = cell;
    e.previous = kEnd;
    // New entries go to the front of the chain, so placing costs the same however long it is.
    e.next = chain->first;
    if (chain->first != kEnd) entries_[chain->first].previous = index;
    chain->first = index;
    ++chain->count;
}

void RendererGrid::Unbin(uint32_t index) {
    Entry& e = entries_[index];
    if (e.cell == kNoCell) return;
    Chain& chain = e.cell == kAlways ? always_ : cells_[static_cast<size_t>(e.cell)].renderers;
    if (e.previous != kEnd)
        entries_[e.previous].next = e.next;
    else
        chain.first = e.next;
    if (e.next != kEnd) entries_[e.next].previous = e.previous;
    e.previous = e.next = kEnd;
    --chain.count;
    if (e.cell >= 0 && chain.count == 0) {
        Cell& c = cells_[static_cast<size_t>(e.cell)];
        // The last live cell fills the gap. With live cells {7, 2, 9}, emptying 7 moves 9 to slot
        // 0 and leaves {9, 2}. If the emptied cell is itself last, it is written over itself, so
        // its slot must be reset after this and not before.
        const int32_t moved = liveCells_.back();
        liveCells_[static_cast<size_t>(c.liveSlot)] = moved;
        cells_[static_cast<size_t>(moved)].liveSlot = c.liveSlot;
        liveCells_.pop_back();
        c.liveSlot = -1;
        c.boundsSet = false;  // an empty cell starts its bounds afresh
    }
    e.cell = kNoCell;
}

bool RendererGrid::CellInView(const Cell& cell, const Planes& planes) const {
    const float r = cell.reach;
    // Centres lie within the cell, but their spheres reach out by up to r on each side. For cell x
    // = 2 the box runs from 2 cells minus r to 3 cells plus r.
    const glm::vec3 lo{static_cast<float>(cell.coord.x) * kCellSize - r, cell.minY - r,
                       static_cast<float>(cell.coord.y) * kCellSize - r};
    const glm::vec3 hi{lo.x + kCellSize + 2.0f * r, cell.maxY + r, lo.z + kCellSize + 2.0f * r};
    for (const glm::vec4& p : planes) {
        // The corner farthest along the plane's inward normal; if even that one is outside, the
        // whole box is. A box near the frustum's edges may pass without being visible, which costs
        // only extra work.
        const glm::vec3 far{p.x >= 0.0f ? hi.x : lo.x, p.y >= 0.0f ? hi.y : lo.y, p.z >= 0.0f ? hi.z : lo.z};
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
