// Layout groups place their children at the end of the frame.
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::RectOf;

namespace {

// Child rectangles relative to the group's top-left corner, y down: easier to read than screen pixels.
struct Placed {
    // x and y give the child's top-left corner. The canvas is at scale 1 in these tests, so the
    // numbers read as canvas units too.
    float x, y, w, h;
};

// Shared setup for the row and grid tests. A test adds a layout component to `group`, creates
// children, runs a frame so that the layout happens, and then compares the results through
// Where(). Checking before Frame() would only see the positions the children were created with.
class LayoutGroupTest : public ui_test::UiFixture {
protected:
    // Anchors and pivot all sit at (0, 1), so the group's own top-left corner is pinned to the
    // canvas corner and its size extends right and down from there.
    LayoutGroupTest() {
        GameObject* canvas = MakeCanvas();
        // A 500x300 group hanging from the canvas's top-left corner.
        group = MakeRect("Group", canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {500, 300});
    }
    // Children start centred on the group: a 100x50 child is at (200, 125) until a layout moves
    // it, which differs from the first position in each table row. They are appended to `kids` in
    // sibling order, the order the expectations use.
    void AddChildren(int n, glm::vec2 size = {100, 50}) {
        for (int i = 0; i < n; ++i)
            kids.push_back(MakeRect(("Child" + std::to_string(i)).c_str(), group, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {0, 0}, size));
    }
    Placed Where(GameObject* child) const {
        const Rect g = RectOf(group)->worldRect();
        const Rect r = RectOf(child)->worldRect();
        // World rectangles have y pointing up from the bottom edge, so the distance down is the
        // group's top edge minus the child's top edge. With the group's top at 1920, a 50-high
        // child at y 1865 has its top at 1915 and is reported at y 5.
        return {r.x - g.x, (g.y + g.height) - (r.y + r.height), r.width, r.height};
    }
    void ExpectPlaced(const std::vector<Placed>& expected) {
        // A length mismatch returns here, before expected[i] could be read past its end. ASSERT
        // leaves only this helper; the calling test goes on.
        ASSERT_EQ(expected.size(), kids.size());
        for (size_t i = 0; i < kids.size(); ++i) {
            const Placed p = Where(kids[i]);
            EXPECT_NEAR(p.x, expected[i].x, 1e-3f) << "child " << i;
            EXPECT_NEAR(p.y, expected[i].y, 1e-3f) << "child " << i;
            EXPECT_NEAR(p.w, expected[i].w, 1e-3f) << "child " << i;
            EXPECT_NEAR(p.h, expected[i].h, 1e-3f) << "child " << i;
        }
    }
    GameObject* group = nullptr;
    std::vector<GameObject*> kids;
};

struct RowCase {
    const char* name;
    TextAnchor alignment;
    // Control lets the group set the child's size on that axis; expand shares the spare space
    // among the slots. With expand alone a child keeps its size inside a wider slot, and with both
    // it fills the slot.
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    // One entry per child in creation order, so the list must have as many entries as the test
    // adds children.
    std::vector<Placed> expected;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class HorizontalLayoutTest : public LayoutGroupTest, public ::testing::WithParamInterface<RowCase> {};

// Group 500x300, padding left 10, right 10, top 5, bottom 15 (inner 480x280), spacing 20, three 100x50
// children: the row is 340 wide, leaving 140.
const RowCase kRows[] = {
    {"UpperLeftKeepsSizes", TextAnchor::UpperLeft, false, false, false, false,
     {{10, 5, 100, 50}, {130, 5, 100, 50}, {250, 5, 100, 50}}},
    {"MiddleCenterCentresRowAndHeights", TextAnchor::MiddleCenter, false, false, false, false,
     {{80, 120, 100, 50}, {200, 120, 100, 50}, {320, 120, 100, 50}}},
    {"LowerRight", TextAnchor::LowerRight, false, false, false, false,
     {{150, 235, 100, 50}, {270, 235, 100, 50}, {390, 235, 100, 50}}},
    // Controlled and expanded: the 440 left after spacing is shared, the height filled.
    {"ControlAndExpandBoth", TextAnchor::UpperLeft, true, true, true, true,
     {{10, 5, 440.0f / 3, 280}, {10 + 440.0f / 3 + 20, 5, 440.0f / 3, 280}, {10 + 2 * (440.0f / 3 + 20), 5, 440.0f / 3, 280}}},
    // Expanded but not controlled: each child keeps its width, centred in a slot 140/3 wider.
    {"ExpandWithoutControlCentresInSlots", TextAnchor::UpperCenter, false, false, true, false,
     {{10 + 70.0f / 3, 5, 100, 50}, {200, 5, 100, 50}, {10 + 2 * (120 + 140.0f / 3) + 70.0f / 3, 5, 100, 50}}},
};

// The alignment decides where the unused space goes. For LowerRight the 140 spare units go to the
// left, so x starts at 10 + 140 = 150, and the row's bottom meets the bottom padding, so y is 5 +
// 280 - 50 = 235. MiddleCenter halves both: 10 + 70 = 80 and 5 + 115 = 120.
TEST_P(HorizontalLayoutTest, PlacesChildrenInARow) {
    const RowCase& c = GetParam();
    auto* h = group->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom. The unequal top and bottom values make a swap of the
    // two show up in the y positions.
    h->padding = {10, 10, 5, 15};
    h->spacing = 20;
    h->childAlignment = c.alignment;
    // All four flags are set from the case, so no row depends on the component's defaults.
    h->childControlWidth = c.controlWidth;
    h->childControlHeight = c.controlHeight;
    h->childForceExpandWidth = c.expandWidth;
    h->childForceExpandHeight = c.expandHeight;
    AddChildren(3);
    Frame();
    ExpectPlaced(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, HorizontalLayoutTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// An inactive child and an ignored child both give up their slot, but the ignored one stays active
// and keeps the position it was given.
TEST_F(LayoutGroupTest, RowSkipsInactiveAndIgnoredChildrenAndFollowsChanges) {
    auto* h = group->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    AddChildren(4);
    kids[1]->SetActive(false);
    kids[2]->AddComponent<LayoutElement>()->ignoreLayout = true;
    RectOf(kids[2])->SetAnchoredPosition({7, 7});
    Frame();
    EXPECT_NEAR(Where(kids[0]).x, 0, 1e-3f);
    // Only child 0 comes before it in the row: 100 wide plus 10 spacing.
    EXPECT_NEAR(Where(kids[3]).x, 110, 1e-3f);
    EXPECT_EQ(RectOf(kids[2])->anchoredPosition(), glm::vec2(7, 7));  // left alone

    // Showing the hidden child again moves the last one along in the next frame.
    kids[1]->SetActive(true);
    // The row now holds children 0, 1 and 3, so the last one moves to 2 * (100 + 10) = 220. Child
    // 2 still takes no slot.
    Frame();
    EXPECT_NEAR(Where(kids[1]).x, 110, 1e-3f);
    EXPECT_NEAR(Where(kids[3]).x, 220, 1e-3f);
}

// Both children are created 100 wide, so widths of 120 and 0 show that the group replaced their
// sizes with the preferred ones.
TEST_F(LayoutGroupTest, PreferredWidthsOfControlledChildren) {
    auto* h = group->AddComponent<HorizontalLayoutGroup>();
    h->childControlWidth = true;
    AddChildren(2);
    kids[0]->AddComponent<LayoutElement>()->preferredWidth = 120;
    Frame();
    EXPECT_NEAR(Where(kids[0]).w, 120, 1e-3f);
    EXPECT_NEAR(Where(kids[1]).w, 0, 1e-3f);  // no preference: nothing
    EXPECT_NEAR(Where(kids[1]).x, 120, 1e-3f);
}

struct GridCase {
    const char* name;
    GridConstraint constraint;
    // Columns or rows, depending on the constraint. The flexible case passes 0 because its columns
    // come from the width: four need 4 * 100 + 3 * 10 = 430, a fifth would need 540 of the 500.
    int count;
    GridCorner corner;
    GridAxis axis;
    TextAnchor alignment;
    // Positions only, since the grid gives each child the cell size; the test adds 100x80 itself.
    std::vector<glm::vec2> expected;  // top-left of each child from the group's top-left, y down
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class GridLayoutTest : public LayoutGroupTest, public ::testing::WithParamInterface<GridCase> {};

// Group 500x300, no padding, cells 100x80, spacing 10x10, five children.
const GridCase kGrids[] = {
    {"ThreeColumnsFromUpperLeft", GridConstraint::FixedColumnCount, 3, GridCorner::UpperLeft, GridAxis::Horizontal,
     TextAnchor::UpperLeft, {{0, 0}, {110, 0}, {220, 0}, {0, 90}, {110, 90}}},
    {"ThreeColumnsFromUpperRight", GridConstraint::FixedColumnCount, 3, GridCorner::UpperRight, GridAxis::Horizontal,
     TextAnchor::UpperLeft, {{220, 0}, {110, 0}, {0, 0}, {220, 90}, {110, 90}}},
    {"ThreeColumnsFromLowerLeft", GridConstraint::FixedColumnCount, 3, GridCorner::LowerLeft, GridAxis::Horizontal,
     TextAnchor::UpperLeft, {{0, 90}, {110, 90}, {220, 90}, {0, 0}, {110, 0}}},
    // The 320x170 block centred in 500x300.
    {"ThreeColumnsCentred", GridConstraint::FixedColumnCount, 3, GridCorner::UpperLeft, GridAxis::Horizontal,
     TextAnchor::MiddleCenter, {{90, 65}, {200, 65}, {310, 65}, {90, 155}, {200, 155}}},
    // Flexible: as many 110-wide columns as fit 500 (four).
    {"FlexibleFitsFourColumns", GridConstraint::Flexible, 0, GridCorner::UpperLeft, GridAxis::Horizontal,
     TextAnchor::UpperLeft, {{0, 0}, {110, 0}, {220, 0}, {330, 0}, {0, 90}}},
    {"TwoRowsFilledDownFirst", GridConstraint::FixedRowCount, 2, GridCorner::UpperLeft, GridAxis::Vertical,
     TextAnchor::UpperLeft, {{0, 0}, {0, 90}, {110, 0}, {110, 90}, {220, 0}}},
};

TEST_P(GridLayoutTest, PlacesChildrenInCells) {
    const GridCase& c = GetParam();
    auto* g = group->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 10};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    // The start corner reorders cells within the block; it does not move the block. Three columns
    // from the upper right put the first child at x 220, not against the group's right edge, and
    // from the lower left the first row is at y 90.
    g->startCorner = c.corner;
    g->startAxis = c.axis;
    // Alignment moves the whole block. Three columns and two rows take 320x170, so centring gives
    // (500 - 320) / 2 = 90 and (300 - 170) / 2 = 65.
    g->childAlignment = c.alignment;
    // Created smaller than a cell, so the 100x80 check fails unless the grid resizes them.
    AddChildren(5, {30, 30});
    Frame();
    std::vector<Placed> expected;
    for (glm::vec2 p : c.expected) expected.push_back({p.x, p.y, 100, 80});
    ExpectPlaced(expected);
}

INSTANTIATE_TEST_SUITE_P(Table, GridLayoutTest, ::testing::ValuesIn(kGrids),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutGroupTest, ContentSizeFitterGrowsTheGroupBeforeNestedGroupsLayOut) {
    // A grid of three columns whose height follows its rows, inside a row that keeps children's sizes.
    auto* row = group->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    GameObject* first = MakeRect("First", group, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    // Starts at 10x10, so the 120x120 checked below has to come from the fitter.
    GameObject* gridObject = MakeRect("Grid", group, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* grid = gridObject->AddComponent<GridLayoutGroup>();
    grid->cellSize = {40, 40};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    auto* fit = gridObject->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = FitMode::PreferredSize;
    fit->verticalFit = FitMode::PreferredSize;
    GameObject* cell = nullptr;
    // Seven cells in three columns make three rows, the last holding one cell. `cell` ends up
    // pointing at that one.
    for (int i = 0; i < 7; ++i) cell = MakeRect("Cell", gridObject, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    Frame();
    // Three columns and three rows of 40 with no spacing give 120 each way.
    EXPECT_EQ(RectOf(gridObject)->rect().size(), glm::vec2(120, 120));
    EXPECT_NEAR(Where(first).x, 0, 1e-3f);
    // The first child's 50 plus the spacing of 10.
    EXPECT_NEAR(Where(gridObject).x, 60, 1e-3f);
    // The last cell: row 3, column 1 of the grid.
    EXPECT_NEAR(Where(cell).x, 60, 1e-3f);
    // Two full rows of 40 lie above it. Where() measures from the outer group, so this also needs
    // the grid itself to be at the top.
    EXPECT_NEAR(Where(cell).y, 80, 1e-3f);
}

}  // namespace
