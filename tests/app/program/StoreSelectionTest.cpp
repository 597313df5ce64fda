// The skin store's chosen outfit is marked by a ring and a tick over its tile's corner; both lie inside the
// page's visible area, so the mask cuts neither, in whichever cell the chosen outfit sits.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/GameDriver.h"
#include "app/GameRuntime.h"
#include "app/ProgramOptions.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "tests/app/program/RunSnackSprint.h"
#include "tests/support/TempDir.h"

namespace {

using engine::GameObject;
using engine::Rect;

// The cast is unchecked: the object must not be null and must carry a RectTransform, as the UI
// objects looked up below do.
Rect WorldRect(GameObject* o) { return static_cast<engine::RectTransform*>(o->transform())->worldRect(); }

// Allows half a unit on each side for rounding. With an area from 0 to 100, a rectangle ending at
// 100.5 passes and one ending at 101 does not.
bool Inside(const Rect& r, const Rect& area) {
    constexpr float kSlack = 0.5f;
    return r.x >= area.x - kSlack && r.y >= area.y - kSlack && r.x + r.width <= area.x + area.width + kSlack &&
           r.y + r.height <= area.y + area.height + kSlack;
}

// Prints the two corners, not the size, so that a failure can be compared edge by edge: x 10, y
// 20, width 30, height 40 gives [10, 20, 40, 60].
std::string Text(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << ", " << r.x + r.width << ", " << r.y + r.height << "]";
    return s.str();
}

// The parameter is the skin's index, which goes into the preference keys and decides which cell is
// marked.
class StoreSelectionTest : public ::testing::TestWithParam<int> {};

TEST_P(StoreSelectionTest, TheChosenOutfitsRingAndTickAreNotCutByThePage) {
    const int skin = GetParam();
    testing_support::TempDir dir;
    snack::ProgramOptions options;
    options.assets = program_test::AssetsDir();
    options.dataDir = (dir.path() / "data").string();
    snack::GameRuntime runtime(options);
    std::ostringstream out, err;
    snack::GameDriver game(runtime, out, err, "store");
    // Both preferences are written before the boot, so the game already finds this skin chosen
    // when it starts.
    ASSERT_TRUE(game.Do("prefs set Skin" + std::to_string(skin) + " 1")) << err.str();
    ASSERT_TRUE(game.Do("prefs set CurSelectSkinIndex " + std::to_string(skin))) << err.str();
    ASSERT_TRUE(game.Do("boot")) << err.str();
    game.Wait(0.5f);
    ASSERT_TRUE(game.Do("click BeginPanel/ShopBtn")) << err.str();
    game.Wait(1.0f);

    GameObject* viewport = snack::ScenarioRunner::FindPath("StorePanel/Main/BG/StoreScrollPage/Viewport");
    ASSERT_NE(viewport, nullptr);
    const Rect shown = WorldRect(viewport);
    int marks = 0;
    // All six cells are searched for both marks, so the test does not assume which cell the skin
    // lands in. Paths that find nothing and inactive objects are passed over without failing.
    for (const char* part : {"Select", "Select/Check"}) {
        for (int i = 0; i < 6; ++i) {
            const std::string path =
                "StorePanel/Main/BG/StoreScrollPage/Viewport/Group/StoreSubPage[0]/StoreRandomUnlockUiItem[" +
                std::to_string(i) + "]/" + part;
            GameObject* o = snack::ScenarioRunner::FindPath(path);
            if (!o || !o->activeInHierarchy()) continue;
            ++marks;
            EXPECT_TRUE(Inside(WorldRect(o), shown))
                << path << " " << Text(WorldRect(o)) << " is cut by the page's view " << Text(shown);
        }
    }
    // This keeps the loop honest: if the paths no longer matched anything, no rectangle would be
    // checked and only this count would notice. It also catches a second cell being marked.
    EXPECT_EQ(marks, 2) << "the chosen outfit shows one ring and one tick";
}

// The first cell (top left), one in the top row's right and one at the bottom right.
INSTANTIATE_TEST_SUITE_P(Cells, StoreSelectionTest, ::testing::Values(0, 2, 5),
                         [](const auto& info) { return "Skin" + std::to_string(info.param); });

}  // namespace
