/*
 * Arranges children in equal cells. CellCounts picks columns and rows from the constraint, and
 * PlaceChildren turns each child's index into a cell, mirrors it for the start corner and hands
 * PlaceChild an offset from the left and top edges. The dimension that is not fixed grows with the
 * number of children, so a full grid spills past its rectangle instead of dropping any.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/detail/UiEnumNames.h"

namespace engine {
namespace {
// Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

// Cells of `cell` with `gap` between them that fit in `length`; at least 1.
int CellsThatFit(float length, float cell, float gap) {
    // A step of zero or less would divide by zero or give a negative count.
    if (cell + gap <= 0.0f) return 1;
    // N cells have only N - 1 gaps, so one gap is added to the length: 320 with cells of 100 and
    // gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a cell that fits
    // exactly.
    return std::max(1, static_cast<int>(std::floor((length + gap + 0.001f) / (cell + gap))));
}
}  // namespace

ENGINE_DEFINE_TYPE(GridLayoutGroup)

void GridLayoutGroup::Describe(Fields& f) {
    LayoutGroup::Describe(f);
    f.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

glm::ivec2 GridLayoutGroup::CellCounts(int count, glm::vec2 inner) const {
    // Clamped here too, because PreferredSize can run before PlaceChildren has corrected the
    // field.
    const int fixed = std::max(1, constraintCount);
    int cols = 1, rows = 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            cols = fixed;
            rows = std::max(1, CeilDiv(count, cols));
            break;
        case GridConstraint::FixedRowCount:
            rows = fixed;
            cols = std::max(1, CeilDiv(count, rows));
            break;
        case GridConstraint::Flexible:
            if (startAxis == GridAxis::Horizontal) {
                cols = CellsThatFit(inner.x, cellSize.x, spacing.x);
                rows = std::max(1, CeilDiv(count, cols));
            } else {
                rows = CellsThatFit(inner.y, cellSize.y, spacing.y);
                cols = std::max(1, CeilDiv(count, rows));
            }
            break;
    }
    return {cols, rows};
}

glm::vec2 GridLayoutGroup::PreferredSize() {
    const int n = static_cast<int>(CollectChildren().size());
    const RectTransform* rt = rectTransform();
    const glm::vec2 inner = rt->rect().size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    glm::ivec2 cells = CellCounts(n, inner);
    if (constraint == GridConstraint::Flexible) {
        // With no count to keep, prefer a square block.
        const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
        // Five children give a side of 3 and so 3 columns by 2 rows; with none the block is still
        // one cell.
        cells = {side, std::max(1, CeilDiv(n, side))};
    }
    const glm::vec2 block = glm::vec2(cells) * cellSize + glm::vec2(cells - 1) * spacing;
    return block + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void GridLayoutGroup::PlaceChildren() {
    if (constraint != GridConstraint::Flexible && constraintCount < 1) {
        Log::Warning("GridLayoutGroup: constraintCount must be at least 1; using 1", this);
        constraintCount = 1;
    }
    const RectTransform* rt = rectTransform();
    const auto& kids = CollectChildren();
    const int n = static_cast<int>(kids.size());
    // Must come before the clamps below, whose upper bound n may not be less than 1.
    if (n == 0) return;
    const glm::vec2 inner = rt->rect().size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    const glm::ivec2 cells = CellCounts(n, inner);

    // The cells actually used, for aligning the block.
    glm::ivec2 used;
    if (startAxis == GridAxis::Horizontal) {
        // Two children in a grid four columns wide use two columns, so a centred block is centred
        // on those two.
        used.x = std::clamp(cells.x, 1, n);
        used.y = std::max(1, CeilDiv(n, cells.x));
    } else {
        used.y = std::clamp(cells.y, 1, n);
        used.x = std::max(1, CeilDiv(n, cells.y));
    }
    const glm::vec2 block = glm::vec2(used) * cellSize + glm::vec2(used - 1) * spacing;
    const glm::vec2 align = AnchorFraction(childAlignment);
    const float startX = padding.left + (inner.x - block.x) * align.x;
    // Offsets run down from the top, hence the flipped fraction: align.y of 1 leaves the block at
    // the top padding, 0 moves it to the bottom.
    const float startY = padding.top + (inner.y - block.y) * (1.0f - align.y);
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;

    for (int i = 0; i < n; ++i) {
        int col, row;
        if (startAxis == GridAxis::Horizontal) {
            col = i % cells.x;
            row = i / cells.x;
        } else {
            row = i % cells.y;
            col = i / cells.y;
        }
        // Mirrors within the used cells, not the whole grid, so the block stays where it was
        // aligned: with 3 used columns, column 0 becomes 2.
        if (fromRight) col = used.x - 1 - col;
        if (fromBottom) row = used.y - 1 - row;
        PlaceChild(kids[static_cast<size_t>(i)], startX + static_cast<float>(col) * (cellSize.x + spacing.x),
                   startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace engine
