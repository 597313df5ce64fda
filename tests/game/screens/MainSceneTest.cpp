// The first scene of the build as the game loads it: everything it names exists, its singletons, shops,
// character and screens are where the game and the scenarios look for them, and one purchase works.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene3d/Animator.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/Material.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/feeding/FollowAnima.h"
#include "game/feeding/FoodInfo.h"
#include "game/feeding/FoodObj.h"
#include "game/feeding/GameInfo.h"
#include "game/feeding/PlayerControl.h"
#include "game/race/CreatGround.h"
#include "game/screens/PlayerSkin.h"
#include "game/screens/SkinData.h"
#include "game/state/GameData.h"
#include "game/state/GameEvent.h"
#include "game/state/GameManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/screens/ScreensTestSupport.h"

using engine::GameObject;

namespace {

// Loads the real first scene with a physics world running, checks that its objects agree with each
// other, then plays through starting, buying, restarting and dragging with simulated input. Tests
// call Boot() first, except the last one, which loads every level of the build list in turn.
// Boot() points canvas at the loaded scene's Canvas, so a test that replaces the scene has to look
// it up again. Stored choices that the scene should pick up while loading, such as the skin, go
// into prefs before Boot().
class MainSceneTest : public screens_test::ScreensTest {
protected:
    MainSceneTest() : physics(engine) {}
    // The destructor body runs before the physics member is destroyed, so the scene's colliders go
    // while their physics world still exists.
    ~MainSceneTest() override { engine.DestroyAllObjects(); }

    // Index 0 is loaded only after the list's front is known to be Scenes/Main, so a reordered
    // build list fails here and not in some later lookup. The three frames let the scene's
    // start-up work, such as opening the begin panel, happen before a test looks at it.
    void Boot() {
        ASSERT_TRUE(engine.scenes().LoadBuildList()) << Errors();
        ASSERT_EQ(engine.scenes().buildList().front(), "Scenes/Main");
        ASSERT_TRUE(engine.scenes().LoadNow(0)) << Errors();
        canvas = GameObject::Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        Step(3);
    }

    engine::PhysicsWorld physics;
};

TEST_F(MainSceneTest, LoadsWithoutErrorsAndHoldsWhatTheGameAndScenariosLookFor) {
    Boot();
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(GameEvent::Instance(), nullptr);
    ASSERT_NE(GameInfo::Instance(), nullptr);

    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // The name matters as well as the tag, because other tests here find the same object with
    // Find("Player").
    EXPECT_EQ(player->name(), "Player");
    EXPECT_EQ(player->parent(), nullptr) << "the character is a root object";
    EXPECT_EQ(PlayerControl::Instance(), player->GetComponent<PlayerControl>());
    auto* animator = player->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* parameter : {"Walk", "Run", "Complete", "Blend"}) EXPECT_TRUE(animator->HasParameter(parameter));
    EXPECT_NE(player->GetComponentInChildren<engine::ParticleSystem>(true), nullptr) << "the wind";
    // These holders carry the bought food: the purchase test finds its orange under holder 0. Each
    // holder's fistTar has to lie under the player, and the null test comes first so that
    // IsChildOf is not called on an empty target.
    ASSERT_EQ(PlayerControl::Instance()->foodFollowTar.size(), 3u);
    for (const auto& holder : PlayerControl::Instance()->foodFollowTar) {
        ASSERT_TRUE(holder);
        auto* follow = holder->GetComponent<FollowAnima>();
        ASSERT_NE(follow, nullptr);
        EXPECT_TRUE(follow->fistTar && follow->fistTar->IsChildOf(player)) << "chains hang on the character";
    }

    GameObject* shops = GameObject::Find("Shops");
    ASSERT_NE(shops, nullptr);
    const struct {
        const char* name;
        FoodTag tag;
    } expected[] = {{"Orange", FoodTag::Orange}, {"Meat", FoodTag::Meat}, {"Milk", FoodTag::Milk},
                    {"Chip", FoodTag::Chip}, {"Doughnut", FoodTag::Doughnut}};
    // Each shop is found by its object name and then has to carry the matching tag, so two shops
    // with swapped tags fail even though all five exist.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        GameObject* shop = shops->FindChild(e.name);
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(shop->GetComponent<FoodInfo>(), nullptr);
        EXPECT_EQ(shop->GetComponent<FoodInfo>()->curTag, e.tag);
        ASSERT_NE(shop->GetComponent<engine::SphereCollider>(), nullptr);
        EXPECT_TRUE(shop->GetComponent<engine::SphereCollider>()->isTrigger());
        // Away from the start, so the character does not begin inside a shop.
        const glm::vec3 p = shop->transform()->position();
        // Only x and z count, so height cannot make a shop look far away: one at (0, 5, 0) would
        // measure 0 and fail.
        EXPECT_GT(glm::length(glm::vec2(p.x, p.z)), 1.0f);
    }

    GameObject* begin = canvas->FindChild("BeginPanel");
    ASSERT_NE(begin, nullptr);
    EXPECT_TRUE(begin->activeInHierarchy());

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The camera sits behind and above the character, looking along the run: 5 to 7 units higher
    // and 6 to 8 units back on z. The sideways offset is not checked.
    const glm::vec3 offset = camera->transform()->position() - player->transform()->position();
    EXPECT_NEAR(offset.y, 6.0f, 1.0f);
    EXPECT_NEAR(offset.z, -7.0f, 1.0f);
}

// The zones open what they show: the runner's round body meets a shop's zone exactly while its feet stand
// inside the pad's white rim, and the start line's zone exactly while they stand on the drawn band.
TEST_F(MainSceneTest, TheShopAndStartLineZonesAreTheirDrawnPadsAndBand) {
    Boot();
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const auto* body = player->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    const float round = body->radius();
    for (const char* name : {"Orange", "Meat", "Milk", "Chip", "Doughnut"}) {
        SCOPED_TRACE(name);
        GameObject* shop = GameObject::Find("Shops")->FindChild(name);
        ASSERT_NE(shop, nullptr);
        const auto* zone = shop->GetComponent<engine::SphereCollider>();
        ASSERT_NE(zone, nullptr);
        GameObject* rim = shop->FindChild("Border");
        ASSERT_NE(rim, nullptr);
        const float rimRadius = 0.5f * rim->transform()->localScale().x;  // the cylinder mesh is 1 across
        // A round body touches a round zone when their centres are the sum of both radii apart.
        // The zone therefore has to be smaller than the drawn rim by the body's radius: with a rim
        // scale of 3 and a body radius of 0.4, the rim radius is 1.5 and the zone has to be 1.1.
        // Changing the pad's size or the body's radius means changing the zone too.
        EXPECT_NEAR(zone->radius() + round, rimRadius, 0.01f);
        // With the centres at different heights the two shapes would first touch at a shorter
        // ground distance than the sum of the radii, and the pad would look larger than it works.
        EXPECT_NEAR(zone->center().y, body->center().y, 0.01f) << "at the body's waist, where it is widest";
    }
    GameObject* line = GameObject::Find("StartLine");
    ASSERT_NE(line, nullptr);
    const auto* zone = line->GetComponent<engine::BoxCollider>();
    ASSERT_NE(zone, nullptr);
    const glm::vec3 band = line->FindChild("Band")->transform()->localScale();
    const GameObject* stripe = line->FindChild("StripeR");
    // The stripe's position is its middle, so half its width is added to reach the outer edge: a
    // stripe at x 4 that is 1 wide ends at 4.5.
    const float outerEdge = stripe->transform()->localPosition().x + 0.5f * stripe->transform()->localScale().x;
    // The same rule as for the shops, per axis: half the box plus the body's radius reaches the
    // drawn edge, in depth the band's and in width the stripe's.
    EXPECT_NEAR(0.5f * zone->size().z + round, 0.5f * band.z, 0.02f);
    EXPECT_NEAR(0.5f * zone->size().x + round, outerEdge, 0.02f);
    EXPECT_NEAR(stripe->transform()->localScale().z, band.z, 0.01f) << "the red ends are as deep as the band";
}

TEST_F(MainSceneTest, TheTrackStartsAtTheStartLineAndItsWallsStandAtTheDistanceTheyShow) {
    Boot();
    GameObject* track = GameObject::Find("Track");
    ASSERT_NE(track, nullptr);
    auto* builder = track->GetComponent<CreatGround>();
    ASSERT_NE(builder, nullptr);
    EXPECT_GE(builder->allGround.size(), 4u);
    EXPECT_EQ(track->childCount(), builder->checkDistance) << "the first batch is laid at once";
    // The walls are measured from the very object GameInfo uses for the start of the distance, so
    // a moved start line has to take the walls with it.
    GameObject* line = GameInfo::Instance()->startDistanceCheck.Get();
    ASSERT_NE(line, nullptr);
    GameObject* walls = GameObject::Find("Walls");
    ASSERT_NE(walls, nullptr);
    ASSERT_GE(walls->childCount(), 1);
    GameObject* first = walls->GetChild(0);
    // stoi reads the leading digits and ignores what follows, so a unit after the number does no
    // harm, but a text that does not begin with a number throws.
    const int shown = std::stoi(first->GetComponentInChildren<engine::WorldText>(true)->text());
    // With the line at z 5, a wall showing 100 has to stand at z 105.
    EXPECT_NEAR(first->transform()->position().z - line->transform()->position().z, static_cast<float>(shown), 1e-4f)
        << "a wall stands where the distance reads what it shows";
}

TEST_F(MainSceneTest, TheFoodsAreFifteenPiecesWithRisingPricesAndAFreshInstallCanAffordOne) {
    Boot();
    GameInfo& info = *GameInfo::Instance();
    // Five foods with three tiers each; the five records are checked below.
    EXPECT_EQ(info.AllFoods().size(), 15u);
    for (const engine::Prefab& food : info.AllFoods()) {
        SCOPED_TRACE(food.path());
        ASSERT_NE(food.root()->GetComponent<FoodObj>(), nullptr);
        EXPECT_GE(food.root()->childCount(), 1) << "the model that bobs";
    }
    ASSERT_EQ(info.setting.size(), 5u);
    bool affordable = false;
    for (int tag = 0; tag < kFoodTagCount; ++tag) {
        const FoodInfoSetting s = info.GetCurInfo(static_cast<FoodTag>(tag));
        SCOPED_TRACE(std::string(FoodTagName(static_cast<FoodTag>(tag))));
        // GetCurInfo has to return the record that was asked for; a missing or doubled record
        // would show up as a wrong tag.
        ASSERT_EQ(static_cast<int>(s.tag), tag) << "one record per food";
        // An ASSERT, because the lines below read tiers 0 to 2 and need all of them to be present.
        ASSERT_TRUE(s.HasAllTiers());
        EXPECT_LT(s.firstBuyCost[0], s.firstBuyCost[1]);
        EXPECT_LT(s.firstBuyCost[1], s.firstBuyCost[2]);
        EXPECT_LT(s.addPower[0], s.addPower[1]);
        EXPECT_LT(s.addPower[1], s.addPower[2]);
        // One food whose smallest tier is within the starting money is enough. This test stores no
        // money of its own, so PlayerMoney() gives what a new player has.
        affordable = affordable || GameData::FoodCost(static_cast<FoodTag>(tag), 0) <= GameData::PlayerMoney();
    }
    EXPECT_TRUE(affordable) << "with the starting money of " << GameData::PlayerMoney();
}

TEST_F(MainSceneTest, StartingThenStandingInTheOrangeShopBuysASmallOrange) {
    Boot();
    TapElement("BeginPanel/StartPanel");
    GameObject* gaming = canvas->FindChild("GamingPanel");
    ASSERT_NE(gaming, nullptr);
    ASSERT_TRUE(gaming->activeInHierarchy());

    GameObject* player = GameObject::Find("Player");
    GameObject* shop = GameObject::Find("Shops")->FindChild("Orange");
    // The character is put into the shop instead of walked there, so it is standing still from the
    // first frame. The 0.6 s has to cover both the zone noticing the body and any wait before the
    // panel opens.
    player->transform()->SetPosition(shop->transform()->position());
    StepSeconds(0.6f);
    GameObject* buy = gaming->FindChild("BuyPanel");
    ASSERT_TRUE(buy->activeInHierarchy()) << "standing still in the shop opens its buy panel";
    // Walking is locked while the buy panel is up, and closing it below has to give it back.
    EXPECT_FALSE(PlayerControl::Instance()->CanMove());

    TapElement("GamingPanel/BuyPanel/Tiers/Tier1");
    // A purchase shows in four places: the stored money, the stored foods, the counter on the
    // panel and the piece hung on the first holder. Checking all four catches one that updates
    // only some of them. The small orange costs exactly the starting money, which is why 0 is
    // left.
    EXPECT_EQ(GameData::PlayerMoney(), 0);
    EXPECT_EQ(GameData::CurFoods(), "2.");
    EXPECT_EQ(gaming->FindChild("CurMoney/Num")->GetComponent<engine::Text>()->text(), "0");
    EXPECT_EQ(PlayerControl::Instance()->foodFollowTar[0]->childCount(), 1);

    TapElement("GamingPanel/BuyPanel/CloseBtn");
    EXPECT_FALSE(buy->activeInHierarchy());
    EXPECT_TRUE(PlayerControl::Instance()->CanMove());
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(MainSceneTest, RestartLoadsTheFirstSceneAfreshWithTheBeginPanel) {
    Boot();
    TapElement("BeginPanel/StartPanel");
    // A Ref, so that it turns false when the old scene's objects are destroyed; a plain pointer
    // could not be tested after that.
    const engine::Ref<GameObject> oldPlayer = GameObject::Find("Player");
    ASSERT_TRUE(oldPlayer);

    TapElement("GamingPanel/RestartBtn");
    // The frames let the load asked for by the button take place before anything is looked up.
    Step(2);
    EXPECT_FALSE(oldPlayer) << "the scene was replaced";
    EXPECT_EQ(engine::SceneManager::activeSceneBuildIndex(), 0);
    // The pointer set by Boot() belongs to the replaced scene, so canvas is found again before any
    // child lookup.
    canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    GameObject* begin = canvas->FindChild("BeginPanel");
    ASSERT_NE(begin, nullptr) << "the new scene's boot opened the begin panel";
    EXPECT_TRUE(begin->activeInHierarchy());
    EXPECT_EQ(canvas->FindChild("GamingPanel"), nullptr);
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(MainSceneTest, APressAnywhereBelowTheTopBarStartsTheGameAndTheSameDragWalksOn) {
    Boot();
    // Positions are fractions of the real screen, with y growing upwards. On a 1080 by 1920 screen
    // the press lands at (540, 1536) and the drag ends at (540, 1728).
    const glm::ivec2 screen = engine::Canvas::screenSize();
    // Well above the lower half, just under the level bar.
    const glm::vec2 at{0.5f * static_cast<float>(screen.x), 0.8f * static_cast<float>(screen.y)};
    GameObject* player = GameObject::Find("Player");
    const glm::vec3 from = player->transform()->position();
    // The pointer stays down from here until the Release near the end. The gaming panel opens in
    // the middle of that press and still has to take it over as a drag, with no second touch.
    pointer.Press(at.x, at.y);
    Step();
    GameObject* gaming = canvas->FindChild("GamingPanel");
    ASSERT_NE(gaming, nullptr);
    EXPECT_TRUE(gaming->activeInHierarchy()) << "started on the press, before any release";
    // Each start reports one event, so the size of this list counts the starts; it is checked
    // again after the release.
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].text, "StartGame");

    pointer.MoveTo(at.x, at.y + 0.1f * static_cast<float>(screen.y));  // the finger pushes up the screen
    StepSeconds(1.0f);
    EXPECT_TRUE(PlayerControl::Instance()->IsMove());
    // Up the screen is forward along z, the direction in which the run distance grows.
    EXPECT_GT(player->transform()->position().z - from.z, 0.5f) << "the drag that started the game walks";
    pointer.Release();
    Step(2);
    EXPECT_EQ(analytics.events.size(), 1u) << "the release starts nothing again";
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(MainSceneTest, TheStoreAndSettingsButtonsStayAboveTheStartControl) {
    Boot();
    for (const char* path : {"BeginPanel/ShopBtn", "BeginPanel/SettingBtn"}) {
        GameObject* button = canvas->FindChild(path);
        ASSERT_NE(button, nullptr) << path;
        // The cast is unchecked and holds because UI objects carry a RectTransform. The centre
        // goes straight to the pointer, which relies on the canvas's world units being screen
        // pixels.
        const glm::vec2 centre = static_cast<engine::RectTransform*>(button->transform())->worldRect().center();
        pointer.Press(centre.x, centre.y);
        Step();
        // The start control acts on the press itself, so a press falling through the button would
        // have logged an event by this frame.
        EXPECT_TRUE(analytics.events.empty()) << path << " does not start the game";
        // Slide off before letting go, so the press is no click either.
        pointer.MoveTo(centre.x + 300.0f, centre.y - 300.0f);
        // The move gets a frame of its own, so that the release is handled with the pointer
        // already off the button.
        Step();
        pointer.Release();
        Step();
    }
    EXPECT_NE(canvas->FindChild("BeginPanel"), nullptr);
}

TEST_F(MainSceneTest, TheCharacterWearsTheChosenSkinAndTheScenesLookForAnIndexWithNoSkin) {
    // Stored before Boot(), as the character puts on the chosen skin while the scene starts.
    prefs.SetInt("CurSelectSkinIndex", 4);
    Boot();
    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* skin = player->GetComponent<PlayerSkin>();
    ASSERT_NE(skin, nullptr);
    const SkinAssetData* four = SkinData::Load()->Find(4);
    ASSERT_NE(four, nullptr);
    ASSERT_TRUE(four->outfit.hat) << "skin 4 wears a hat";
    // Reads the colour the renderer draws with, which a skin may change for this character while
    // the shared material keeps its own.
    auto colour = [&](const char* path) { return player->FindChild(path)->GetComponent<engine::MeshRenderer>()->drawColor(); };
    // The scene's own shirt colour, taken from the material; the torso has to return to it once no
    // skin is worn.
    const glm::vec4 sceneShirt = engine::Resources::LoadAsset<engine::Material>("Materials/Shirt")->color;

    EXPECT_EQ(skin->WornIndex(), 4);
    EXPECT_EQ(colour("Body/Torso"), four->outfit.shirt);
    EXPECT_EQ(colour("LegL/Leg"), four->outfit.pants);
    ASSERT_NE(skin->Hat(), nullptr);
    EXPECT_EQ(skin->Hat()->parent(), player->FindChild("Body/Head"));
    EXPECT_FALSE(player->FindChild("Body/Head/Cap")->activeSelf()) << "the hat replaces the cap";
    EXPECT_EQ(engine::Resources::LoadAsset<engine::Material>("Materials/Shirt")->color, sceneShirt)
        << "the shared material is left alone";

    // A choice with no skin behind it: the look the scene gave the character, cap and all.
    prefs.SetInt("CurSelectSkinIndex", 99);
    // WearSelected() reads the stored choice again and applies it to the character already in the
    // scene. Index 99 finds no skin, so WornIndex() becomes -1. The frame after it lets the
    // removed hat leave the head before the children are counted.
    PlayerSkin::WearSelected();
    Step();
    EXPECT_EQ(skin->WornIndex(), -1);
    EXPECT_EQ(colour("Body/Torso"), sceneShirt);
    EXPECT_EQ(skin->Hat(), nullptr);
    EXPECT_TRUE(player->FindChild("Body/Head/Cap")->activeSelf());
    // The scene's head has five children including the cap; a hat left behind would make six.
    EXPECT_EQ(static_cast<int>(player->FindChild("Body/Head")->childCount()), 5) << "the old hat is gone";
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
}

TEST_F(MainSceneTest, EveryLevelOfTheBuildLoadsWithoutErrorsAndIsTunedItsOwnWay) {
    ASSERT_TRUE(engine.scenes().LoadBuildList()) << Errors();
    const int count = engine::SceneManager::sceneCountInBuildSettings();
    ASSERT_GE(count, 3);
    // Sets drop duplicates, so each ends up as large as the number of levels only if no two levels
    // share a value: run times of 10, 12 and 12 would leave two entries for three levels and fail.
    std::set<float> runTimes;
    std::set<std::string> firstTiles;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(engine.scenes().buildList()[i]);
        ASSERT_TRUE(engine.scenes().LoadNow(i)) << Errors();
        Step(3);
        EXPECT_EQ(logs.Count(engine::LogLevel::Error), 0) << Errors();
        ASSERT_NE(GameInfo::Instance(), nullptr);
        ASSERT_NE(GameObject::FindWithTag("Player"), nullptr);
        ASSERT_NE(GameObject::Find("Canvas")->FindChild("BeginPanel"), nullptr);
        runTimes.insert(GameInfo::Instance()->runTime);
        const auto* track = GameObject::Find("Track")->GetComponent<CreatGround>();
        ASSERT_NE(track, nullptr);
        ASSERT_FALSE(track->allGround.empty());
        // The first tile's resource path stands for the level's track, so two levels that begin
        // with the same tile count as one.
        firstTiles.insert(track->allGround.front()->resourcePath());
        // The UI manager is shut down before the next level loads, so that no panel state is
        // carried from one level into the next.
        UIManager::Shutdown();
    }
    EXPECT_EQ(static_cast<int>(runTimes.size()), count) << "each level has its own run time";
    EXPECT_EQ(static_cast<int>(firstTiles.size()), count) << "and its own track colours";
}

}  // namespace
