// The price ladder (seeding, growth with half-to-even rounding, saturation), the food records and the
// distance text.
#include <gtest/gtest.h>

#include <climits>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene3d/Scene3dTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/feeding/FeedingTypes.h"
#include "game/feeding/FoodObj.h"
#include "game/feeding/GameInfo.h"
#include "game/sdk/SdkTypes.h"
#include "game/state/GameData.h"
#include "game/state/StateTypes.h"
#include "tests/support/TempDir.h"

using engine::LogLevel;

namespace {

// A complete record with three tiers in every list. Passing a shorter price list, such as {5, 6},
// gives the incomplete record that the first frame reports.
FoodInfoSetting Record(FoodTag tag, std::vector<int> firstBuyCost, std::vector<float> addValue = {1.5f, 1.5f, 1.5f}) {
    FoodInfoSetting r;
    r.tag = tag;
    r.firstBuyCost = std::move(firstBuyCost);
    r.addValue = std::move(addValue);
    r.addPower = {1, 2, 3};
    r.foodIcon = {"orange", "orange", "orange"};
    // Three empty template references: enough for a complete record, with no assets on disk
    // needed.
    r.foodObj.resize(3);
    return r;
}

// All fifteen stored prices, in key order.
std::vector<int> AllPrices() {
    std::vector<int> prices;
    for (int tag = 0; tag < kFoodTagCount; ++tag)
        for (int tier = 0; tier < 3; ++tier) prices.push_back(GameData::FoodCost(static_cast<FoodTag>(tag), tier));
    // The price of a food and tier sits at index tag * 3 + tier, so Meat's first tier is at 3 and
    // Chip's first at 9.
    return prices;
}

// The engine is not a member here: each test makes its own, because one of them needs an assets
// folder. It is therefore gone before TearDown clears the preferences.
class GameInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before any GameData call, since prices and the purchase flag are kept in the
        // current preferences.
        engine::Preferences::SetCurrent(&prefs);
        // The real food templates use engine components too.
        engine::RegisterPhysicsTypes();
        engine::RegisterScene3dTypes();
        engine::RegisterUiTypes();
        RegisterStateTypes();
        RegisterSdkTypes();
        RegisterFeedingTypes();
    }
    void TearDown() override { engine::Preferences::SetCurrent(nullptr); }

    // A GameInfo whose first frame has not run yet.
    GameInfo* MakeInfo(std::vector<FoodInfoSetting> records) {
        // Creating an object needs a living engine, so a test makes that first. The records are
        // assigned after the component exists but before a frame runs, in time for the checking
        // and seeding of the first frame.
        auto* info = engine::GameObject::Create("GameInfo")->AddComponent<GameInfo>();
        info->setting = std::move(records);
        return info;
    }

    // New for each test, so the purchase flag starts unset and prices are seeded unless a test
    // says otherwise.
    engine::MemoryPreferences prefs;
};

}  // namespace

// The product must be taken in float. 1.3f is slightly below 1.3, so 1.3f x 15 in double is about
// 19.4999993 and would round to 19, while in float it becomes exactly 19.5 and goes to the even
// 20. The 2.0 row gives 4,000,000,000, more than an int holds, and stops at INT_MAX.
TEST_F(GameInfoTest, AddCostRoundsTheFloatProductHalfToEvenAndSaturates) {
    struct Row {
        float factor;
        int price;
        int expected;
    };
    const Row rows[] = {
        {1.3f, 15, 20},   // 19.5 in float arithmetic: the even neighbour is 20
        {1.2f, 25, 30},
        {1.25f, 10, 12},  // 12.5 goes down to the even 12
        {1.5f, 10, 15},
        {1.5f, 3, 4},     // 4.5 -> 4
        {1.5f, 5, 8},     // 7.5 -> 8
        {0.5f, 1, 0},     // below 1 lowers the price; 0.5 -> 0
        {0.5f, 3, 2},     // 1.5 -> 2
        {1.0f, 0, 0},
        {2.0f, 2000000000, INT_MAX},
        {1.5f, INT_MAX, INT_MAX},
    };
    engine::Engine engine;
    GameInfo* info = MakeInfo({Record(FoodTag::Orange, {1, 1, 1}), Record(FoodTag::Meat, {1, 1, 1})});
    for (const Row& r : rows) {
        // Only the middle tier has the factor under test. Had a neighbour's 9 been used by
        // mistake, the result would be far off, and a neighbouring price grown by it would turn
        // from 7 into 63.
        info->setting[1].addValue = {9.0f, r.factor, 9.0f};
        GameData::SetMeat1(7);
        GameData::SetMeat2(r.price);
        GameData::SetMeat3(7);
        info->AddCost(FoodTag::Meat, 1);
        EXPECT_EQ(GameData::Meat2(), r.expected) << r.factor << " x " << r.price;
        EXPECT_EQ(GameData::Meat1(), 7) << "other tiers keep their price";
        EXPECT_EQ(GameData::Meat3(), 7);
    }
}

TEST_F(GameInfoTest, AddCostIgnoresPairsOutsideTheFoodsAndTiers) {
    engine::Engine engine;
    GameInfo* info = MakeInfo({Record(FoodTag::Orange, {10, 20, 30})});
    info->CostInfoInit();
    // Taken after seeding, so the Orange prices are real values that a stray write would change.
    const auto before = AllPrices();
    engine::CaptureLogSink logs;
    // One step past each end: tiers run from 0 to 2 and foods from 0 to 4.
    for (const auto& [tag, index] : {std::pair{FoodTag::Orange, 3}, std::pair{FoodTag::Orange, -1},
                                     std::pair{static_cast<FoodTag>(5), 0}, std::pair{static_cast<FoodTag>(-1), 0}})
        info->AddCost(tag, index);
    EXPECT_EQ(AllPrices(), before);
    // Pairs out of range are ignored in silence, unlike a valid food without a record, which logs
    // an error in the next test.
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(GameInfoTest, AddCostForAFoodWithoutARecordReportsItAndKeepsThePrice) {
    engine::Engine engine;
    GameInfo* info = MakeInfo({Record(FoodTag::Orange, {10, 20, 30})});
    GameData::SetMilk1(40);
    engine::CaptureLogSink logs;
    // Milk is a valid food but has no record here, so there is no factor to grow its price by. The
    // message counts tiers from 1, so index 0 is reported as tier 1.
    info->AddCost(FoodTag::Milk, 0);
    EXPECT_EQ(GameData::Milk1(), 40);
    EXPECT_EQ(logs.Count(LogLevel::Error, "no growth factor for Milk tier 1"), 1);
}

TEST_F(GameInfoTest, TheFirstFrameSeedsEveryPriceUntilTheFirstPurchase) {
    engine::Engine engine;
    std::vector<FoodInfoSetting> records;
    // Food and tier can be read off each price: Chip is food 3, so its tiers cost 31, 32 and 33. A
    // mixed-up key would show at once in the list.
    for (int tag = 0; tag < kFoodTagCount; ++tag)
        records.push_back(Record(static_cast<FoodTag>(tag), {tag * 10 + 1, tag * 10 + 2, tag * 10 + 3}));
    MakeInfo(records);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(AllPrices(), (std::vector<int>{1, 2, 3, 11, 12, 13, 21, 22, 23, 31, 32, 33, 41, 42, 43}));

    // Grown prices are put back at the next scene start while nothing was bought...
    GameData::SetOrange1(99);
    // Stands in for a scene change: the old GameInfo goes, a frame passes, and a new one starts
    // over the same stored prices.
    engine::Destroy(GameInfo::Instance()->gameObject());
    engine.Frame(1.0f / 60);
    MakeInfo(records);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(GameData::Orange1(), 1);

    // ...and kept once any purchase was made: every non-zero flag counts.
    GameData::SetOrange1(99);
    // 2 and not 1, so that a comparison with exactly 1 would fail here.
    GameData::SetHaveBuyFood(2);
    engine::Destroy(GameInfo::Instance()->gameObject());
    engine.Frame(1.0f / 60);
    MakeInfo(records);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(GameData::Orange1(), 99);
}

TEST_F(GameInfoTest, AfterThePurchaseASavedPriceBelowOneIsReportedOnceAndStartsAgainFromItsStartingPrice) {
    engine::Engine engine;
    std::vector<FoodInfoSetting> records;
    for (int tag = 0; tag < kFoodTagCount; ++tag)
        records.push_back(Record(static_cast<FoodTag>(tag), {tag * 10 + 1, tag * 10 + 2, tag * 10 + 3}));
    // With the flag set the first frame keeps the saved prices and repairs only the unusable ones,
    // instead of seeding all fifteen.
    GameData::SetHaveBuyFood(1);
    // i / 3 is the food and i % 3 the tier, so the saved prices run from 100 for Orange1 to 114
    // for Doughnut3.
    for (int i = 0; i < 15; ++i) GameData::SetFoodCost(static_cast<FoodTag>(i / 3), i % 3, 100 + i);
    GameData::SetOrange3(-50);  // buying would pay the player
    GameData::SetMeat1(0);      // buying would be free for good
    // Text under a number's key reads as 0, so it falls under the same rule as a saved 0.
    prefs.SetString("Milk2", "12");
    // A missing key gets a message of its own, although the repair is the same.
    prefs.DeleteKey("Chip1");
    engine::CaptureLogSink logs;
    MakeInfo(records);
    engine.Frame(1.0f / 60);
    // Only indices 2, 3, 7 and 9 change, to the starting prices 3, 11, 22 and 31 of Orange3,
    // Meat1, Milk2 and Chip1.
    EXPECT_EQ(AllPrices(), (std::vector<int>{100, 101, 3, 11, 104, 105, 106, 22, 108, 31, 110, 111, 112, 113, 114}));
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "saved \"Orange3\" holds -50, not a price (below 1); it is ignored and "
                                            "reads as the starting price 3"));
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "saved \"Meat1\" holds 0"));
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "saved \"Milk2\" holds 0"));  // text reads as 0
    EXPECT_TRUE(logs.Has(LogLevel::Warning, "saved \"Chip1\" is missing; it reads as the starting price 31"));
    // One line for each of the four repaired prices and none for the eleven good ones.
    EXPECT_EQ(logs.lines.size(), 4u);

    // Once reset, the next scene start has nothing to say.
    logs.Clear();
    engine::Destroy(GameInfo::Instance()->gameObject());
    engine.Frame(1.0f / 60);
    MakeInfo(records);
    engine.Frame(1.0f / 60);
    // The repair was written back to the store, so the second start finds only valid prices.
    EXPECT_EQ(logs.lines.size(), 0u);
}

TEST_F(GameInfoTest, SeedingLetsLaterRecordsWinAndSkipsUnknownFoods) {
    engine::Engine engine;
    GameData::SetMilk2(77);
    // Two records for Meat with an unknown food between them. Seeding writes each record in turn,
    // so the last one stays, whereas GetCurInfo returns the first match.
    GameInfo* info = MakeInfo({Record(FoodTag::Meat, {1, 2, 3}), Record(static_cast<FoodTag>(7), {8, 8, 8}),
                               Record(FoodTag::Meat, {4, 5, 6})});
    info->CostInfoInit();
    EXPECT_EQ(info->GetCurTagCost(FoodTag::Meat), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(GameData::Milk2(), 77) << "a food without a record keeps its keys";
    // Milk2 and the three Meat keys. The record for food 7 must not have written anything.
    EXPECT_EQ(prefs.count(), 4u);
}

TEST_F(GameInfoTest, RecordsWithShortListsAreReportedOnTheFirstFrame) {
    engine::Engine engine;
    FoodInfoSetting shortOne = Record(FoodTag::Chip, {5, 6});
    MakeInfo({Record(FoodTag::Orange, {1, 2, 3}), shortOne});
    engine::CaptureLogSink logs;
    engine.Frame(1.0f / 60);
    // Records are counted from 0, so the second one is record 1. The tiers it does have are still
    // seeded, and the third price has no key and reads as 0.
    EXPECT_EQ(logs.Count(LogLevel::Error, "food record 1 is incomplete: firstBuyCost has 2 of 3 tiers"), 1);
    EXPECT_EQ(GameData::Chip1(), 5);
    EXPECT_EQ(GameData::Chip2(), 6);
    EXPECT_EQ(GameData::Chip3(), 0);
}

TEST_F(GameInfoTest, GetCurInfoCopiesTheFirstMatchingRecordOrGivesAnEmptyOne) {
    engine::Engine engine;
    GameInfo* info = MakeInfo({Record(FoodTag::Milk, {1, 2, 3}), Record(FoodTag::Milk, {4, 5, 6})});
    // Returned by value, so changing the copy must not reach the record in the scene.
    FoodInfoSetting copy = info->GetCurInfo(FoodTag::Milk);
    EXPECT_EQ(copy.firstBuyCost, (std::vector<int>{1, 2, 3}));
    copy.firstBuyCost[0] = 100;
    EXPECT_EQ(info->setting[0].firstBuyCost[0], 1);

    const FoodInfoSetting none = info->GetCurInfo(FoodTag::Doughnut);
    // The empty record carries the default tag, which is a real food. Empty lists are what tell it
    // from a match, not the tag.
    EXPECT_EQ(none.tag, FoodTag::Orange);
    EXPECT_TRUE(none.addValue.empty() && none.firstBuyCost.empty() && none.addPower.empty() &&
                none.foodIcon.empty() && none.foodObj.empty());
}

TEST_F(GameInfoTest, GetCurTagCostIsAFreshListInTierOrder) {
    engine::Engine engine;
    // No records at all: the prices come from the store and do not depend on the setting list.
    GameInfo* info = MakeInfo({});
    GameData::SetDoughnut1(7);
    GameData::SetDoughnut2(8);
    GameData::SetDoughnut3(9);
    auto costs = info->GetCurTagCost(FoodTag::Doughnut);
    EXPECT_EQ(costs, (std::vector<int>{7, 8, 9}));
    costs[0] = 1000;
    EXPECT_EQ(GameData::Doughnut1(), 7);
    EXPECT_EQ(info->GetCurTagCost(FoodTag::Doughnut), (std::vector<int>{7, 8, 9}));
    // A food out of range gives an empty list, so a caller has to check the size before indexing
    // by tier.
    EXPECT_TRUE(info->GetCurTagCost(static_cast<FoodTag>(5)).empty());
}

TEST_F(GameInfoTest, CurGetMoneyStopsAtTheIntLimit) {
    engine::Engine engine;
    GameInfo* info = MakeInfo({});
    info->SetCurGetMoney(INT_MAX - 5);
    // The plain sum would be 5 past the int limit, so it has to be capped and not wrap to a
    // negative amount.
    info->AddCurGetMoney(10);
    EXPECT_EQ(info->CurGetMoney(), INT_MAX);
}

TEST_F(GameInfoTest, DistanceStringCutsToThreeDigitsPlusThePointWithKmFromAThousandAndMmFromAMillion) {
    struct Row {
        float distance;
        const char* text;
    };
    // Digits are cut, not rounded: 99999 is 99.999 thousand and shows as 99.9Km, and 999.9 stays
    // 999m instead of becoming 1000. Four characters are kept, and a point left at the end is
    // dropped, so 523.4567 gives "523." and then 523m.
    const Row rows[] = {
        {523.4567f, "523m"},  {5.25f, "5.25m"},     {0.0f, "0m"},           {1500.0f, "1.5Km"},
        {12345.0f, "12.3Km"}, {99999.0f, "99.9Km"}, {250000.0f, "250Km"},   {2500000.0f, "2.5Mm"},
        {1000.0f, "1Km"},     {999.9f, "999m"},     {100000.0f, "100Km"},   {999999.0f, "999Km"},
        {1000000.0f, "1Mm"},  {0.5f, "0.5m"},       {10.25f, "10.2m"},      {12.0f, "12m"},
        {1.0f, "1m"},         {-5.0f, "-5m"},       {123456789.0f, "123Mm"},
    };
    for (const Row& r : rows) EXPECT_EQ(GameInfo::DistanceString(r.distance), r.text) << r.distance;

    engine::Engine engine;
    GameInfo* info = MakeInfo({});
    info->SetRunDistance(12345.0f);
    // The overload without an argument formats the run distance stored in GameInfo by the same
    // rules.
    EXPECT_EQ(info->DistanceString(), "12.3Km");
}

TEST_F(GameInfoTest, TheSceneFileFillsTheRecordsAndTheFirstFrameLoadsEveryFoodTemplate) {
    testing_support::TempDir dir;
    // Written out of alphabetical order on purpose, since the loaded list is expected sorted by
    // path.
    for (const char* name : {"Orange2", "Meat1", "Orange1"})
        dir.Write(std::string("Prefabs/Food/") + name + ".json",
                  std::string(R"({"name": ")") + name +
                      R"(", "components": [{"type": "FoodObj"}], "children": [{"name": "Model"}]})");
    // The engine gets the folder at construction, and the templates are already in it.
    engine::Engine engine(engine::EngineConfig{.assetsRoot = dir.path().string()});
    engine.ReplaceActiveScene(engine::ReadSceneText(R"({"objects": [
        {"name": "Pool"},
        {"name": "GameInfo", "components": [{"type": "GameInfo", "runTime": 8, "creatMoneyDistance": 50,
          "clickNumAnimaPool": {"ref": "Pool"}, "creatMoney": "Prefabs/Food/Meat1",
          "setting": [{"tag": "Meat", "foodIcon": ["meat", "meat", "meat"], "addValue": [1.5, 1.4, 1.3],
                       "firstBuyCost": [10, 50, 200], "addPower": [2, 6, 20],
                       "foodObj": ["Prefabs/Food/Meat1", "Prefabs/Food/Meat1", "Prefabs/Food/Meat1"]}]}]}
    ]})", "Scene.json"));
    GameInfo* info = GameInfo::Instance();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->runTime, 8.0f);
    EXPECT_EQ(info->creatMoneyDistance, 50);
    // The reference is given by name in the text and has to resolve to the very object in the
    // scene.
    EXPECT_EQ(info->clickNumAnimaPool.Get(), engine::GameObject::Find("Pool"));
    ASSERT_EQ(info->setting.size(), 1u);
    EXPECT_EQ(info->setting[0].tag, FoodTag::Meat);
    EXPECT_EQ(info->setting[0].addPower, (std::vector<int>{2, 6, 20}));
    EXPECT_EQ(info->setting[0].foodObj[2].path(), "Prefabs/Food/Meat1");
    EXPECT_TRUE(info->AllFoods().empty()) << "loaded in the first frame, not on creation";

    engine.Frame(1.0f / 60);
    EXPECT_EQ(info->GetCurTagCost(FoodTag::Meat), (std::vector<int>{10, 50, 200}));
    std::vector<std::string> paths;
    for (const auto& p : info->AllFoods()) paths.push_back(p.path());
    // Both Orange templates are loaded although no record names them, so the list comes from the
    // food folder and not from the records.
    EXPECT_EQ(paths, (std::vector<std::string>{"Prefabs/Food/Meat1", "Prefabs/Food/Orange1", "Prefabs/Food/Orange2"}));
    ASSERT_NE(info->AllFoods()[0].root()->GetComponent<FoodObj>(), nullptr);
}
