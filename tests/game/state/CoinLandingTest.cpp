// Where flying coins land on a money display: its coin icon's centre, else its own centre, never its
// pivot (a plate hung from the screen's top-right corner has its pivot on that corner).
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "game/state/CoinLanding.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

RectTransform* Rect(GameObject* o) { return static_cast<RectTransform*>(o->transform()); }

// A 310 x 104 plate in the top-right corner, 36 in and 60 down, pivot on its top-right corner, as the
// panels' money plates are; with `icon`, an 84 x 84 coin icon at its left end, 12 in.
GameObject* Plate(GameObject* canvas, bool icon) {
    GameObject* plate = GameObject::Create("Money", canvas, true);
    RectTransform* r = Rect(plate);
    r->SetAnchorMin({1, 1});
    r->SetAnchorMax({1, 1});
    r->SetPivot({1, 1});
    r->SetAnchoredPosition({-36, -60});
    r->SetSizeDelta({310, 104});
    if (icon) {
        RectTransform* i = Rect(GameObject::Create(kCoinIconName, plate, true));
        i->SetAnchorMin({0, 0.5f});
        i->SetAnchorMax({0, 0.5f});
        i->SetPivot({0, 0.5f});
        i->SetAnchoredPosition({12, 0});
        i->SetSizeDelta({84, 84});
    }
    return plate;
}

TEST(CoinLanding, CoinsLandOnTheIconElseOnThePlatesCentreAtAnyScreenSize) {
    engine::Engine engine;
    GameObject* canvas = GameObject::Create("Canvas", nullptr, true);
    canvas->AddComponent<engine::Canvas>();  // no scaler: one canvas unit is one pixel
    struct Row {
        glm::ivec2 screen;
        bool icon;
        glm::vec2 landing;  // screen pixels
    };
    const Row rows[] = {
        {{1080, 1920}, true, {1080 - 36 - 310 + 12 + 42, 1920 - 60 - 52}},
        {{1080, 2400}, true, {1080 - 36 - 310 + 12 + 42, 2400 - 60 - 52}},
        {{1920, 1080}, true, {1920 - 36 - 310 + 12 + 42, 1080 - 60 - 52}},
        {{1080, 1920}, false, {1080 - 36 - 155, 1920 - 60 - 52}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.screen.x << "x" << row.screen.y << (row.icon ? " with icon" : ""));
        engine::Canvas::SetScreenSize(row.screen.x, row.screen.y);
        GameObject* plate = Plate(canvas, row.icon);
        engine.Frame(1.0f / 60);
        const glm::vec3 at = CoinLandingPoint(*plate->transform());
        EXPECT_NEAR(at.x, row.landing.x, 1e-3f);
        EXPECT_NEAR(at.y, row.landing.y, 1e-3f);
        EXPECT_GT(glm::distance(glm::vec2(at), glm::vec2(plate->transform()->position())), 100.0f)
            << "not the plate's corner";
        engine::Destroy(plate);
        engine.Frame(1.0f / 60);
    }
    engine::Canvas::SetScreenSize(1080, 1920);

    // A display that is no UI rectangle lands coins on its position.
    GameObject* world = GameObject::Create("Money");
    world->transform()->SetPosition({3, 4, 5});
    EXPECT_EQ(CoinLandingPoint(*world->transform()), glm::vec3(3, 4, 5));
}

}  // namespace
