// Every screen of the real game at every phone and tablet shape, portrait and landscape, and on a notched
// phone: what a player must see and touch is on screen, controls and texts keep out of the insets, the top
// bar's texts stand apart, the begin view holds the shops and the start line, the race view the track.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameDriver.h"
#include "app/GameRuntime.h"
#include "app/ProgramOptions.h"
#include "app/ScreenTour.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiWalk.h"
#include "game/screens/PressTrigger.h"
#include "tests/app/program/RunSnackSprint.h"
#include "tests/support/TempDir.h"
#include "view/VL_AbstractView.h"

namespace {

using engine::GameObject;
using engine::Rect;

// Plays the tour of the game's screens once for each shape and measures the live UI and world at
// every stop. CheckStop makes a fresh ScreenCheck, lets it walk the whole canvas for parts outside
// their area, then adds the checks that belong to the named screen: touches that land, top bar
// parts that stand apart, world points in view. Faults are not raised on the spot but gathered as
// text lines in the caller's list, so one run reports all that was found at a shape. A last test
// changes the insets under an open panel and measures again.
struct Shape {
    const char* name;
    int width, height;
    std::array<int, 4> insets;  // left, top, right, bottom
};

// GoogleTest finds this by the parameter's type and prints the shape's name in its messages, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// Empty braces stand for four zero insets. The notched phone has the size of an earlier entry, so
// a fault found only there comes from its insets of 132 at the top and 102 at the bottom.
const Shape kShapes[] = {
    {"Phone16by9_720x1280", 720, 1280, {}},
    {"Phone19_5by9_1080x2340", 1080, 2340, {}},
    {"Phone20by9_1080x2400", 1080, 2400, {}},
    {"Phone19_5by9_1170x2532", 1170, 2532, {}},
    {"Phone20by9_1440x3200", 1440, 3200, {}},
    {"Phone21by9_1080x2520", 1080, 2520, {}},
    {"Tablet3by4_1536x2048", 1536, 2048, {}},
    {"Tablet10by16_1600x2560", 1600, 2560, {}},
    {"Landscape20by9_2400x1080", 2400, 1080, {}},
    {"Landscape4by3_2048x1536", 2048, 1536, {}},
    {"Small_360x640", 360, 640, {}},
    {"Notched_1170x2532", 1170, 2532, {0, 132, 0, 102}},
};

// Climbs towards the root and stops below the canvas, so a fault names "BeginPanel/Money/Amount"
// without "Canvas/" in front. An object outside the canvas gets its path from the root.
std::string Path(const GameObject* o) {
    std::string path = o->name();
    for (const GameObject* p = o->parent(); p && p->name() != "Canvas"; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// Prints two opposite corners, not a corner and a size: x 10, y 20, width 30, height 40 reads as
// [10, 20, 40, 60].
std::string Text(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.x << ", " << r.y << ", " << r.x + r.width << ", " << r.y + r.height << "]";
    return s.str();
}

// A point can be tested as a rectangle of no size, which is how the touch and world checks below
// use it.
bool Inside(const Rect& r, const Rect& area) {
    constexpr float kSlack = 0.5f;  // rounding of the layout's sums
    return r.x >= area.x - kSlack && r.y >= area.y - kSlack && r.x + r.width <= area.x + area.width + kSlack &&
           r.y + r.height <= area.y + area.height + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
    const Rect both = engine::IntersectRects(a, b);
    // A common area of up to one square unit is taken for rounding, so plates that merely touch do
    // not count: a strip 100 long and 0.005 deep gives 0.5.
    return both.width * both.height > 1.0f;
}

// Gives null both for a missing object and for one with a plain transform, so callers need a
// single check. The cast relies on isRect() having been asked first.
engine::RectTransform* RectOf(GameObject* o) {
    return o && o->transform()->isRect() ? static_cast<engine::RectTransform*>(o->transform()) : nullptr;
}

// The panel (a view made by the view controller, straight under the canvas) an object belongs to.
GameObject* PanelOf(GameObject* o) {
    // The climb ends at the ancestor straight under the canvas. If that is no view, the answer is
    // null, and Visit then leaves the object out of its checks.
    for (; o && o->parent(); o = o->parent())
        if (o->parent()->name() == "Canvas") return o->GetComponent<VL_AbstractView>() ? o : nullptr;
    return nullptr;
}

// One path names a part of the other's object.
bool Nested(const std::string& a, const std::string& b) {
    // The slash keeps mere namesakes apart: "GamingPanel/RunInfo" holds
    // "GamingPanel/RunInfo/Timer", but a path "GamingPanel/Run" would not hold
    // "GamingPanel/RunInfo".
    return b.rfind(a + "/", 0) == 0 || a.rfind(b + "/", 0) == 0;
}

bool IsControl(GameObject* o) { return o->GetComponent<engine::Selectable>() || o->GetComponent<PressTrigger>(); }

// Checks one stop of the tour, adding one line per fault.
class ScreenCheck : public engine::IGraphicVisitor {
public:
    // Screen size and safe area are read once, here, so a check made before the insets or the size
    // change measures against old limits. The fault list is only referred to and must outlive the
    // check.
    ScreenCheck(std::string screen, std::vector<std::string>& faults) : screen_(std::move(screen)), faults_(faults) {
        const glm::ivec2 size = engine::Canvas::screenSize();
        whole_ = Rect{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
        safe_ = engine::Canvas::safeArea();
    }

    void Run() {
        GameObject* canvas = GameObject::Find("Canvas");
        if (!canvas) return Fault("no canvas");
        // Only panels that are showing are asked for a SafeArea, and it must sit on the panel's
        // root object, not on a child.
        for (const auto& child : canvas->children())
            if (child->activeInHierarchy() && child->GetComponent<VL_AbstractView>() &&
                !child->GetComponent<engine::SafeArea>())
                Fault(child->name() + " is a panel without a SafeArea on its root");
        // The walk calls back Visit, which does the measuring.
        if (engine::Canvas* c = canvas->GetComponent<engine::Canvas>()) engine::WalkCanvas(*c, *this);
    }

    // Every graphic a panel draws: a control (a button, a toggle, a press area) and a text inside the safe
    // area, any other part inside the screen, backdrops that fill the screen aside (not what they hold).
    void Visit(engine::Graphic& graphic, const Rect* clip) override {
        GameObject* o = graphic.gameObject();
        GameObject* panel = PanelOf(o);
        // Only the backdrop object itself is let off; its children are visited on their own and
        // have to keep to their limits.
        if (!panel || o->GetComponent<engine::FillScreen>()) return;  // a backdrop, meant to reach the edges
        engine::RectTransform* rt = RectOf(o);
        if (!rt) return;
        // What counts is the part left by the clip, which may be null. An item from y 0 to 100 in
        // a view that shows 40 to 200 is judged as 40 to 100, so scrolled content gives no false
        // fault.
        const Rect r = clip ? engine::IntersectRects(rt->worldRect(), *clip) : rt->worldRect();
        if (r.width <= 0.0f || r.height <= 0.0f) return;  // folded away or scrolled out of its view
        // What must be read or pressed has to keep clear of the insets, while mere decoration may
        // run under them as long as it stays on the screen.
        const bool keepsSafe = IsControl(o) || o->GetComponent<engine::Text>();
        if (keepsSafe && !Inside(r, safe_))
            Fault(Path(o) + " " + Text(r) + " is not inside the safe area " + Text(safe_));
        else if (!keepsSafe && !Inside(r, whole_))
            Fault(Path(o) + " " + Text(r) + " is not inside the screen " + Text(whole_));
    }

    // A press at the control's centre reaches it.
    void Reachable(const std::string& path) {
        GameObject* o = snack::ScenarioRunner::FindPath(path);
        engine::RectTransform* rt = RectOf(o);
        // A missing object gives a null rt as well, so o is not touched unless it exists.
        if (!rt || !o->activeInHierarchy()) return Fault(path + " is not shown");
        const glm::vec2 at = rt->worldRect().center();
        // Asks the UI itself what a touch at that point would hit, which also catches a control
        // covered by something else. The hit may be a graphic below the control, such as its
        // label, hence the test by ancestry.
        const engine::UiHit hit = engine::RaycastUi(at);
        if (!Inside(Rect{at.x, at.y, 0, 0}, safe_))
            Fault("the centre of " + path + " is outside the safe area " + Text(safe_));
        else if (!hit || !hit.graphic->gameObject()->IsChildOf(o))
            Fault("a touch at the centre of " + path + " does not reach it" +
                  (hit ? " (it lands on " + Path(hit.graphic->gameObject()) + ")" : std::string()));
    }

    // The top bar's plates and texts that are shown stand apart from one another.
    void TopBarApart(const std::vector<std::string>& paths) {
        std::vector<std::pair<std::string, Rect>> shown;
        // Parts that are missing or hidden are left out without a fault, so this check does not
        // prove that they are shown. A path that is shown must name an object with a
        // RectTransform.
        for (const std::string& p : paths)
            if (GameObject* o = snack::ScenarioRunner::FindPath(p); o && o->activeInHierarchy())
                shown.emplace_back(p, RectOf(o)->worldRect());
        // Starting j after i compares each pair once and no part with itself. A text lying on its
        // own plate is let through by Nested.
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (!Nested(shown[i].first, shown[j].first) && Overlap(shown[i].second, shown[j].second))
                    Fault(shown[i].first + " " + Text(shown[i].second) + " overlaps " + shown[j].first + " " +
                          Text(shown[j].second));
    }

    // Points of a world object, given in its own space (its unit box's corners), are on screen, in front.
    void InView(const std::string& path, std::initializer_list<glm::vec3> points) {
        GameObject* o = snack::ScenarioRunner::FindPath(path);
        if (!o) return Fault(path + " is missing");
        // The points are turned into world space here, so the object's position, rotation and
        // scale all count; the overload below then projects them.
        std::vector<glm::vec3> world;
        for (const glm::vec3& p : points) world.push_back(o->transform()->TransformPoint(p));
        InView(path, world);
    }
    void InView(const std::string& what, const std::vector<glm::vec3>& world) {
        const engine::Camera* cam = engine::Camera::main();
        if (!cam) return Fault("no main camera");
        for (const glm::vec3& p : world) {
            // A depth of zero or less lies at or behind the camera, where the x and y of the
            // projection say nothing about being visible. The first bad point ends the check,
            // giving one line per object and not one per corner.
            const glm::vec3 s = cam->WorldToScreenPoint(p);
            if (s.z <= 0.0f || !Inside(Rect{s.x, s.y, 0, 0}, whole_))
                return Fault(what + " is not wholly in view: a corner lands at (" + std::to_string(s.x) + ", " +
                             std::to_string(s.y) + ") on the " + Text(whole_) + " screen");
        }
    }

    void Fault(const std::string& what) { faults_.push_back(screen_ + ": " + what); }

private:
    std::string screen_;
    std::vector<std::string>& faults_;
    Rect whole_, safe_;
};

// Plates and the texts on them are listed together: a text is compared with the neighbouring
// plates and texts, but not with its own plate. The settings stop uses this list too.
const std::vector<std::string> kBeginTopBar = {"BeginPanel/Level", "BeginPanel/Money", "BeginPanel/SettingBtn",
                                               "BeginPanel/Level/Text", "BeginPanel/Money/Amount"};
const std::vector<std::string> kGamingTopBar = {"GamingPanel/Level",         "GamingPanel/CurMoney",
                                                "GamingPanel/RunInfo",       "GamingPanel/Level/Text",
                                                "GamingPanel/CurMoney/Num",  "GamingPanel/RunInfo/Distance",
                                                "GamingPanel/RunInfo/Timer"};

// The names compared here are those the tour hands to its callback. A name that matches no branch
// still gets the general walk of Run, but nothing more.
void CheckStop(const std::string& screen, std::vector<std::string>& faults) {
    ScreenCheck check(screen, faults);
    check.Run();
    if (screen == "begin") {
        check.TopBarApart(kBeginTopBar);
        check.Reachable("BeginPanel/StartPanel");
        check.Reachable("BeginPanel/ShopBtn");
        check.Reachable("BeginPanel/SettingBtn");
        // The five shops, each pad's rim and its sign's frame, and the start line from stripe to stripe.
        for (const char* shop : {"Orange", "Meat", "Milk", "Chip", "Doughnut"}) {
            const std::string at = std::string("Shops/") + shop;
            // The four points lie half a unit out along x and z, the extremes of the pad's rim, so
            // a pad cut off on one side is caught.
            check.InView(at + "/Border", {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {0, 0, 0.5f}});
            // The sign's frame is measured in x and y instead, at the four corners of its face.
            check.InView(at + "/Sign/Frame",
                         {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
        }
        // Each part is tested by its four corners in x and z at the middle of its height.
        for (const char* part : {"StartLine/StripeL", "StartLine/Band", "StartLine/StripeR"})
            check.InView(part, {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}});
    } else if (screen == "settings") {
        check.TopBarApart(kBeginTopBar);
        for (const char* control : {"SettingBtn", "SettingBtn/Content/BG/Vibrate", "SettingBtn/Content/BG/Sound",
                                    "SettingBtn/Content/BG/GDPRBtn"})
            check.Reachable(std::string("BeginPanel/") + control);
    } else if (screen == "privacy") {
        check.Reachable("BeginPanel/Privacy/Card/Info/CloseBtn");
        check.Reachable("BeginPanel/Privacy/Card/Info/EraseBtn");
    } else if (screen == "shop") {
        check.TopBarApart(kGamingTopBar);
        for (const char* control : {"CloseBtn", "Tiers/Tier1", "Tiers/Tier2", "Tiers/Tier3"})
            check.Reachable(std::string("GamingPanel/BuyPanel/") + control);
    } else if (screen == "countdown" || screen == "race") {
        check.TopBarApart(kGamingTopBar);
        if (screen == "race") {
            // The track from edge to edge, a few metres and ten metres ahead of the runner.
            GameObject* player = GameObject::FindWithTag("Player");
            GameObject* track = snack::ScenarioRunner::FindPath("Track");
            // The emptiness test has to come before front() below, which needs at least one tile.
            if (!player || !track || track->children().empty()) return check.Fault("no runner or no track");
            const GameObject* tile = track->children().front().get();
            // Half a unit to each side and half a unit up gives the two edges of the tile's top
            // face, whatever its scale.
            const glm::vec3 left = tile->transform()->TransformPoint({-0.5f, 0.5f, 0});
            const glm::vec3 right = tile->transform()->TransformPoint({0.5f, 0.5f, 0});
            const float z = player->transform()->position().z;
            // Ahead means a larger z: for a runner at z 20 the corners lie at 23 and 30. Naming
            // the vector type picks the overload for world points; a bare brace list would go to
            // the one that looks up a path and transforms the points.
            check.InView("the track's width", std::vector<glm::vec3>{{left.x, left.y, z + 3}, {right.x, right.y, z + 3},
                                                                     {left.x, left.y, z + 10}, {right.x, right.y, z + 10}});
        }
    } else if (screen == "result") {
        check.TopBarApart(kGamingTopBar);
        check.Reachable("GamingPanel/Complete/BackBtn");
    } else if (screen == "level_complete") {
        check.Reachable("GameCompletePanel/NextBtn");
        check.Reachable("GameCompletePanel/MultipleRVBtn");
    } else if (screen == "prize") {
        check.Reachable("PrizePanel/Card/CollectBtn");
    } else if (screen == "fail") {
        check.Reachable("GameFailPanel/SkipBtn");
        check.Reachable("GameFailPanel/RetryBtn");
    } else if (screen == "store") {
        // The paths start at "Main", so these controls are looked up as "StorePanel/Main/CloseBtn"
        // and so on.
        for (const char* control : {"Main/CloseBtn", "Main/BG/RandomUnlockBtn", "Main/BG/AddMoneyRVBtn"})
            check.Reachable(std::string("StorePanel/") + control);
    }
}

class LayoutTest : public ::testing::TestWithParam<Shape> {};

TEST_P(LayoutTest, EveryScreenIsWholeReachableAndClearOfTheInsets) {
    const Shape& shape = GetParam();
    // Declared before the runtime and therefore destroyed after it, so the data folder is still
    // there while the runtime shuts down.
    testing_support::TempDir dir;
    snack::ProgramOptions options;
    options.width = shape.width;
    options.height = shape.height;
    options.safeArea = shape.insets;
    options.assets = program_test::AssetsDir();
    options.dataDir = (dir.path() / "data").string();
    snack::GameRuntime runtime(options);
    std::ostringstream out, err;
    snack::GameDriver game(runtime, out, err, "layout");

    std::vector<std::string> faults, visited;
    // The faults are only collected during the tour, so a bad screen does not hide what is wrong
    // on the later ones.
    const bool toured = snack::ScreenTour::Play(game, [&](const char* screen) {
        visited.emplace_back(screen);
        CheckStop(screen, faults);
        return true;
    });
    // If the tour broke off, the lists are incomplete and the checks below would mislead; what the
    // driver wrote to err tells why.
    ASSERT_TRUE(toured) << err.str();
    // Guards against a tour that reports success without having shown every screen, which would
    // leave the fault list empty for the wrong reason.
    EXPECT_EQ(visited.size(), snack::ScreenTour::kScreens.size());
    std::string all;
    for (const std::string& f : faults) all += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults at " << shape.width << "x" << shape.height << ":\n" << all;
}

// The shape's name becomes part of the test's name, so one shape can be picked with a filter.
// GoogleTest accepts only letters, digits and underscores there, and each name must be different.
INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// The insets change while a panel is open (a phone turned round, the browser's page reporting them late):
// the panel follows in the next frame.
TEST(Layout, AnOpenPanelFollowsInsetsThatChange) {
    testing_support::TempDir dir;
    snack::ProgramOptions options;
    options.width = 1170;
    options.height = 2532;
    options.assets = program_test::AssetsDir();
    options.dataDir = (dir.path() / "data").string();
    snack::GameRuntime runtime(options);
    std::ostringstream out, err;
    snack::GameDriver game(runtime, out, err, "layout");
    ASSERT_TRUE(game.Do("boot")) << err.str();
    game.Wait(0.5f);
    // Looks the plate up anew at each call and takes its upper edge; y grows upwards here, so a
    // top inset makes this number smaller.
    const auto moneyTop = [] {
        return RectOf(snack::ScenarioRunner::FindPath("BeginPanel/Money"))->worldRect().max().y;
    };
    const float top = moneyTop();

    // The order is left, top, right, bottom, as in the shapes above.
    runtime.SetSafeArea({0, 132, 0, 102});
    // One frame at 60 frames a second is all the time the panel gets to move.
    game.Wait(1.0f / 60.0f);
    std::vector<std::string> faults;
    // CheckStop builds a new ScreenCheck, so the panel is measured against the safe area as it is
    // now.
    CheckStop("begin", faults);
    // The message is put together only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    // The plate must move by the whole inset: an upper edge at 2500 would have to come down to
    // 2368.
    EXPECT_NEAR(moneyTop(), top - 132.0f, 0.5f);

    runtime.SetSafeArea({0, 0, 0, 0});
    game.Wait(1.0f / 60.0f);
    // Taking the insets away must bring the plate back to where it began; an offset added to the
    // last position instead of worked out afresh would show here.
    EXPECT_NEAR(moneyTop(), top, 0.5f);
}

}  // namespace
