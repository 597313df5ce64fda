// A panel's shade dims the whole screen on a notched phone, not only its safe area: at every stop of the
// screen tour each shade that is shown covers the screen from edge to edge, under the insets too.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameDriver.h"
#include "app/GameRuntime.h"
#include "app/ProgramOptions.h"
#include "app/ScreenTour.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/app/program/RunSnackSprint.h"
#include "tests/support/TempDir.h"

namespace {

using engine::GameObject;

// Every shown object named "Shade" under the canvas, with its path.
void FindShades(GameObject* o, const std::string& path, std::vector<std::pair<std::string, GameObject*>>& out) {
    for (const auto& child : o->children()) {
        if (!child->activeInHierarchy()) continue;
        const std::string at = path.empty() ? child->name() : path + "/" + child->name();
        if (child->name() == "Shade" && child->GetComponent<engine::Image>()) out.emplace_back(at, child.get());
        FindShades(child.get(), at, out);
    }
}

TEST(Backdrop, EveryShadeCoversTheWholeScreenOfANotchedPhone) {
    testing_support::TempDir dir;
    snack::ProgramOptions options;
    options.width = 1170;
    options.height = 2532;
    options.safeArea = {0, 132, 0, 102};
    options.assets = program_test::AssetsDir();
    options.dataDir = (dir.path() / "data").string();
    snack::GameRuntime runtime(options);
    std::ostringstream out, err;
    snack::GameDriver game(runtime, out, err, "backdrop");

    std::vector<std::string> faults, shaded;
    const bool toured = snack::ScreenTour::Play(game, [&](const char* screen) {
        GameObject* canvas = GameObject::Find("Canvas");
        if (!canvas) return true;
        std::vector<std::pair<std::string, GameObject*>> shades;
        FindShades(canvas, "", shades);
        for (const auto& [path, shade] : shades) {
            shaded.push_back(std::string(screen) + ": " + path);
            const engine::Rect r = static_cast<engine::RectTransform*>(shade->transform())->worldRect();
            if (r.x > 0.5f || r.y > 0.5f || r.x + r.width < 1170 - 0.5f || r.y + r.height < 2532 - 0.5f) {
                std::ostringstream s;
                s << screen << ": " << path << " covers [" << r.x << ", " << r.y << ", " << r.x + r.width << ", "
                  << r.y + r.height << "] of the 1170x2532 screen";
                faults.push_back(s.str());
            }
        }
        return true;
    });
    ASSERT_TRUE(toured) << err.str();
    // The tour's dimmed screens each have a shade to check.
    for (const char* screen : {"privacy", "level_complete", "prize", "fail", "store"}) {
        const std::string prefix = std::string(screen) + ": ";
        EXPECT_TRUE(std::any_of(shaded.begin(), shaded.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }))
            << "no shade shown on " << screen;
    }
    std::string all;
    for (const std::string& f : faults) all += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace
