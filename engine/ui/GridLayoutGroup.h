#pragma once
// GridLayoutGroup: children in cells of cellSize, `spacing` apart, filled from the start corner along the
// start axis (rows first for Horizontal). The column count is fixed (FixedColumnCount), follows from a
// fixed row count, or from how many cells fit the width (Flexible). The block of cells is aligned inside
// the padding by childAlignment. Every child is sized to the cell.
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner : uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis : uint8_t { Horizontal, Vertical };
enum class GridConstraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)
public:
    static void Describe(Fields& f);

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    glm::vec2 PreferredSize() override;
    // Columns and rows the grid uses for `count` children inside `inner` (the rectangle minus padding).
    glm::ivec2 CellCounts(int count, glm::vec2 inner) const;

protected:
    void PlaceChildren() override;
};

}  // namespace engine
