// The tap number: copies fly out in a star from 50 to 250 pixels, fade, and the effect goes back to its
// pool; a burst cut short starts over when the effect comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "game/feeding/ClickNumAnima.h"
#include "tests/game/feeding/FeedingTestSupport.h"

using feeding_test::FeedingTest;

namespace {

class ClickNumAnimaTest : public FeedingTest {
protected:
    void SetUp() override {
        // The templates with one and three copies are written before the scene loads; the one with
        // four comes from the base fixture.
        dir.Write("Prefabs/ClickNum1.json", R"({"name": "ClickNum1", "rect": {}, "components": [
            {"type": "ClickNumAnima", "numCount": 1}],
            "children": [{"name": "Num", "rect": {}, "components": [{"type": "Text"}]}]})");
        dir.Write("Prefabs/ClickNum3.json", R"({"name": "ClickNum3", "rect": {}, "components": [
            {"type": "ClickNumAnima", "numCount": 3}],
            "children": [{"name": "Num", "rect": {}, "components": [{"type": "Text"}]}]})");
        LoadScene();
        Frames(1);
    }

    // Made and placed the way a tap does it: a copy under the canvas, deactivated, moved, activated.
    ClickNumAnima* Play(const char* templatePath, glm::vec2 at) {
        engine::GameObject* effect =
            engine::Instantiate(engine::Resources::Load(templatePath), Object("Canvas")->transform());
        effect->SetActive(false);
        // The move happens while the effect is inactive, so the burst begun by the activation
        // takes this point as its centre.
        effect->transform()->SetPosition(glm::vec3(at, 0.0f));
        effect->SetActive(true);
        return effect->GetComponent<ClickNumAnima>();
    }

    // World positions are used because the expected values are built from the finger's place and
    // not from the effect's own origin.
    static glm::vec2 Pos(const engine::Ref<engine::Text>& t) { return glm::vec2(t->transform()->position()); }
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
}

}  // namespace

TEST_F(ClickNumAnimaTest, TheCopiesFlyOutInAStarFromFiftyToTwoHundredFiftyPixels) {
    struct Row {
        const char* path;
        std::vector<glm::vec2> directions;  // copy k turned 360 / count * k degrees from up
    };
    // With three copies, copy 1 is turned 120 degrees counter-clockwise from up, which is (-sin
    // 120, cos 120) = (-0.866, -0.5); s is that 0.866.
    const float s = std::sqrt(3.0f) / 2;
    const Row rows[] = {
        {"Prefabs/ClickNum1", {{0, 1}}},
        {"Prefabs/ClickNum3", {{0, 1}, {-s, -0.5f}, {s, -0.5f}}},
        {"Prefabs/ClickNum", {{0, 1}, {-1, 0}, {0, -1}, {1, 0}}},  // up, left, down, right
    };
    const glm::vec2 finger{500, 600};
    for (const Row& r : rows) {
        ClickNumAnima* effect = Play(r.path, finger);
        // The number is set after the activation, so it has to reach copies that already exist.
        effect->SetNum(7);
        // This one is an assertion that ends the test, because the loops below index nums by the
        // expected count.
        ASSERT_EQ(effect->nums.size(), r.directions.size()) << r.path;
        for (size_t k = 0; k < r.directions.size(); ++k) {
            EXPECT_EQ(effect->nums[k]->text(), "+7");
            EXPECT_EQ(effect->nums[k]->alpha(), 1.0f);
            // No frame has run yet, so the copies must stand at their start distance of 50 as soon
            // as the effect is active.
            ExpectNear(Pos(effect->nums[k]), finger + r.directions[k] * 50.0f, std::string(r.path) + " start");
        }
        // 19 frames are 0.317 s, just past the flight, so the copies rest at 250 pixels.
        Frames(19);  // a little over 0.3 s
        for (size_t k = 0; k < r.directions.size(); ++k)
            ExpectNear(Pos(effect->nums[k]), finger + r.directions[k] * 250.0f, std::string(r.path) + " end");
        // That makes 26 frames or 0.433 s in all, past the 0.4 s of flight and fade together, so
        // the return to the pool is due as well.
        Frames(7);  // the 0.1 s fade
        for (const auto& copy : effect->nums) EXPECT_NEAR(copy->alpha(), 0.0f, 1e-6f);
        EXPECT_EQ(effect->gameObject()->parent(), Object("Canvas/Pool"));
        EXPECT_FALSE(effect->gameObject()->activeSelf());
    }
}

TEST_F(ClickNumAnimaTest, AnEffectCutShortStartsItsBurstOverWhenItComesBack) {
    ClickNumAnima* effect = Play("Prefabs/ClickNum", {300, 300});
    engine::GameObject* object = effect->gameObject();
    // 12 frames are 0.2 s of the 0.3 s flight, so the copies are under way and have not begun to
    // fade.
    Frames(12);  // mid flight
    object->SetActive(false);
    // Half a second is longer than a whole burst, so one that kept running while inactive would
    // have reached the pool by now.
    Frames(30);
    EXPECT_EQ(object->parent(), Object("Canvas")) << "a stopped burst never reaches the pool";

    object->SetActive(true);
    for (const auto& copy : effect->nums) EXPECT_EQ(copy->alpha(), 1.0f);
    // Copy 0 points straight up, so its start is 50 above the centre: 300 + 50 = 350.
    ExpectNear(Pos(effect->nums[0]), {300, 350}, "from the start");
    Frames(10);
    EXPECT_GT(Pos(effect->nums[0]).y, 350.0f);
    // Only x is compared: both y values are passed as 0 because the copy is still climbing, while
    // its x must not leave 300.
    ExpectNear({Pos(effect->nums[0]).x, 0}, {300, 0}, "the old burst's tweens are gone");
    // 10 + 12 = 22 frames since the restart, short of the 0.4 s burst. Had the 12 frames before
    // the stop counted too, the total of 34 would be past its end.
    Frames(12);
    EXPECT_EQ(object->parent(), Object("Canvas")) << "0.37 s into the new burst";
    Frames(4);
    EXPECT_EQ(object->parent(), Object("Canvas/Pool"));
}
