// The save format: every key and default, the on/off flags, skins, prices, money sums and "CurFoods".
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/base/Log.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/Preferences.h"
#include "game/state/GameData.h"

using engine::LogLevel;

namespace {

// Checks GameData against an in-memory store that the fixture makes the current Preferences. Many
// tests write on one side and read on the other, accessor against raw key, so a wrong key or a
// cached value shows up. The rest feed it awkward input: sums past the limits, prices without a
// key, malformed food lists, and saved values of the wrong kind or out of range. Such saved values
// are read as a substitute while the stored entry stays as it was.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Preferences::SetCurrent(&prefs); }
    // The store is handed over as a pointer to a fixture member, so it is withdrawn before that
    // member is destroyed.
    void TearDown() override { engine::Preferences::SetCurrent(nullptr); }
    engine::MemoryPreferences prefs;
};

// One integer entry of the save format with its accessors, so one loop can compare the raw key
// with both of them.
struct IntKey {
    const char* key;
    int defaultValue;
    std::function<int()> get;
    std::function<void(int)> set;
};

// PlayerMoney (10) and PlayerPower (1) are the entries whose default is not 0. The order matters
// to the test that hands out rising values, since a key with an upper bound must get a small
// enough number.
std::vector<IntKey> IntKeys() {
    return {
        {"GameLevel", 0, GameData::CurGameLevel, GameData::SetCurGameLevel},
        {"PlayerClickCount", 0, GameData::PlayerClickCount, GameData::SetPlayerClickCount},
        {"HaveBuyFood", 0, GameData::HaveBuyFood, GameData::SetHaveBuyFood},
        {"PlayerMoney", 10, GameData::PlayerMoney, GameData::SetPlayerMoney},
        {"PlayerRunPowerDate", 0, GameData::PlayerRunPowerDate, GameData::SetPlayerRunPowerDate},
        {"PrizeProgressValue", 0, GameData::PrizeProgressValue, GameData::SetPrizeProgressValue},
        {"PlayerPower", 1, GameData::PlayerPower, GameData::SetPlayerPower},
        {"CurSelectSkinIndex", 0, GameData::CurSelectSkinIndex, GameData::SetCurSelectSkinIndex},
        {"HintsDone", 0, GameData::HintsDone, GameData::SetHintsDone},
        {"Orange1", 0, GameData::Orange1, GameData::SetOrange1},
        {"Orange2", 0, GameData::Orange2, GameData::SetOrange2},
        {"Orange3", 0, GameData::Orange3, GameData::SetOrange3},
        {"Meat1", 0, GameData::Meat1, GameData::SetMeat1},
        {"Meat2", 0, GameData::Meat2, GameData::SetMeat2},
        {"Meat3", 0, GameData::Meat3, GameData::SetMeat3},
        {"Milk1", 0, GameData::Milk1, GameData::SetMilk1},
        {"Milk2", 0, GameData::Milk2, GameData::SetMilk2},
        {"Milk3", 0, GameData::Milk3, GameData::SetMilk3},
        {"Chip1", 0, GameData::Chip1, GameData::SetChip1},
        {"Chip2", 0, GameData::Chip2, GameData::SetChip2},
        {"Chip3", 0, GameData::Chip3, GameData::SetChip3},
        {"Doughnut1", 0, GameData::Doughnut1, GameData::SetDoughnut1},
        {"Doughnut2", 0, GameData::Doughnut2, GameData::SetDoughnut2},
        {"Doughnut3", 0, GameData::Doughnut3, GameData::SetDoughnut3},
    };
}

}  // namespace

// In an empty store both flags read as on and skin 0 as unlocked. The store's count is checked
// last so that it covers the reads above it.
TEST_F(GameDataTest, FreshInstallReadsTheDefaultsAndWritesNothing) {
    for (const auto& k : IntKeys()) EXPECT_EQ(k.get(), k.defaultValue) << k.key;
    EXPECT_EQ(GameData::CurFoods(), "");
    EXPECT_TRUE(GameData::VibrateIsOn());
    EXPECT_TRUE(GameData::SoundIsOn());
    EXPECT_TRUE(GameData::IsUnlock(0));
    EXPECT_FALSE(GameData::IsUnlock(1));
    EXPECT_EQ(GameData::MaxGameLevel, 5);
    EXPECT_EQ(prefs.count(), 0u) << "reading must not store defaults";
}

TEST_F(GameDataTest, EachPropertyUsesItsOwnKeyAndReadsTheStoreEveryTime) {
    // Values written behind GameData's back are seen at once: nothing is cached.
    int value = 1;  // every value stays inside every key's range
    // Each key gets two numbers no other key gets: 1 and 2 for the first, 4 and 5 for the second.
    // PrizeProgressValue, sixth in the table, gets 16 and 17, far below its cap of 100.
    for (const auto& k : IntKeys()) {
        prefs.SetInt(k.key, value);
        EXPECT_EQ(k.get(), value) << k.key;
        k.set(value + 1);
        EXPECT_EQ(prefs.GetInt(k.key, -1), value + 1) << k.key;
        value += 3;
    }
    prefs.SetString("CurFoods", "1.2.");
    EXPECT_EQ(GameData::CurFoods(), "1.2.");
    GameData::SetCurFoods("4.");
    EXPECT_EQ(prefs.GetString("CurFoods"), "4.");
    // One entry per table key plus CurFoods: no setter wrote to a key besides its own.
    EXPECT_EQ(prefs.count(), IntKeys().size() + 1);
}

TEST_F(GameDataTest, OnOffFlagsAreOnOnlyForExactlyOne) {
    struct Row {
        int stored;
        bool on;
    };
    for (const Row r : {Row{1, true}, Row{0, false}, Row{2, false}, Row{-1, false}}) {
        prefs.SetInt("VibrateIsOn", r.stored);
        prefs.SetInt("SoundIsOn", r.stored);
        EXPECT_EQ(GameData::VibrateIsOn(), r.on) << r.stored;
        EXPECT_EQ(GameData::SoundIsOn(), r.on) << r.stored;
    }
    GameData::SetVibrateIsOn(true);
    GameData::SetSoundIsOn(false);
    // Reading with -1 as the fallback tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs.GetInt("VibrateIsOn", -1), 1);
    EXPECT_EQ(prefs.GetInt("SoundIsOn", -1), 0);
}

TEST_F(GameDataTest, SkinZeroIsAlwaysUnlockedAndOthersOnlyByExactlyOne) {
    // A stored 0 would lock another skin, but skin 0 does not depend on its entry.
    prefs.SetInt("Skin0", 0);
    EXPECT_TRUE(GameData::IsUnlock(0));
    prefs.SetInt("Skin4", 2);
    EXPECT_FALSE(GameData::IsUnlock(4));
    GameData::UnlockSkin(4);
    EXPECT_EQ(prefs.GetInt("Skin4", -1), 1);
    EXPECT_TRUE(GameData::IsUnlock(4));
    // A two-digit index goes into the key whole, and the last check shows that unlocking 12 does
    // not unlock 1.
    GameData::UnlockSkin(12);
    EXPECT_EQ(prefs.GetInt("Skin12", -1), 1);
    EXPECT_FALSE(GameData::IsUnlock(1));
}

TEST_F(GameDataTest, PricesByFoodAndTierUseTheNamedKeys) {
    const std::pair<FoodTag, const char*> foods[] = {{FoodTag::Orange, "Orange"}, {FoodTag::Meat, "Meat"},
                                                     {FoodTag::Milk, "Milk"},     {FoodTag::Chip, "Chip"},
                                                     {FoodTag::Doughnut, "Doughnut"}};
    // Runs from 1 to 15 over the whole table, so two prices sharing a key would be noticed.
    int value = 1;
    for (const auto& [tag, name] : foods)
        for (int tier = 0; tier < 3; ++tier, ++value) {
            // Tiers count from 0 in code but from 1 in the key, so Meat with tier 1 is "Meat2".
            const std::string key = std::string(name) + std::to_string(tier + 1);
            EXPECT_EQ(GameData::FoodCostKey(tag, tier), key);
            GameData::SetFoodCost(tag, tier, value);
            EXPECT_EQ(prefs.GetInt(key, -1), value);
            EXPECT_EQ(GameData::FoodCost(tag, tier), value);
        }
    // Ties the table to the named accessor: Orange took 1 to 3 and Meat tier 0 took 4, which
    // leaves 5 for Meat2.
    EXPECT_EQ(GameData::Meat2(), 5);
}

TEST_F(GameDataTest, PricesOutsideTheFifteenAreRefusedWithAnError) {
    engine::CaptureLogSink logs;
    // One tier past the top, one below zero, and a tag value that names no food.
    for (const auto& [tag, tier] : {std::pair{FoodTag::Orange, 3}, std::pair{FoodTag::Orange, -1},
                                    std::pair{static_cast<FoodTag>(5), 0}}) {
        EXPECT_EQ(GameData::FoodCostKey(tag, tier), "");
        EXPECT_EQ(GameData::FoodCost(tag, tier), 0);
        GameData::SetFoodCost(tag, tier, 9);
    }
    EXPECT_EQ(prefs.count(), 0u);
    // Nine refused calls add up to six error lines, so not every refusal is reported.
    EXPECT_EQ(logs.Count(LogLevel::Error, "no price key"), 6);
}

TEST_F(GameDataTest, MoneyAndClickSumsStopAtTheIntLimitsInsteadOfWrapping) {
    struct Row {
        int start, add, expected;
    };
    // The floor is 0, not INT_MIN. 2147483600 + 100 would be 2147483700, past INT_MAX
    // (2147483647), so it stops there; 5 - 10 would be -5 and gives 0. INT_MIN is included because
    // it cannot be negated within an int.
    const Row rows[] = {
        {10, 5, 15},
        {2147483600, 100, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX, -10, INT_MAX - 10},
        {10, -10, 0},
        {5, -10, 0},
        {5, INT_MIN, 0},
    };
    for (const Row& r : rows) {
        GameData::SetPlayerMoney(r.start);
        GameData::AddPlayerMoney(r.add);
        EXPECT_EQ(GameData::PlayerMoney(), r.expected) << r.start << " + " << r.add;
        GameData::SetPlayerClickCount(r.start);
        GameData::AddPlayerClickCount(r.add);
        EXPECT_EQ(GameData::PlayerClickCount(), r.expected) << r.start << " + " << r.add;
    }
}

// The stop follows every number, the last one included, so a list always ends in an empty piece
// that the parser has to accept. Order and repeats are kept, and a negative power survives the
// round trip.
TEST_F(GameDataTest, PurchasesAppendTheirPowerAndAFullStop) {
    for (int i = 0; i < 3; ++i) GameData::AppendCurFood(5);
    EXPECT_EQ(prefs.GetString("CurFoods"), "5.5.5.");

    GameData::SetCurFoods("");
    for (int power : {3, 3, 12}) GameData::AppendCurFood(power);
    EXPECT_EQ(GameData::CurFoods(), "3.3.12.");
    GameData::AppendCurFood(-4);
    EXPECT_EQ(GameData::CurFoods(), "3.3.12.-4.");
    EXPECT_EQ(GameData::CurFoodValues(), (std::vector<int>{3, 3, 12, -4}));
}

TEST_F(GameDataTest, ParsingSkipsEmptyPiecesSilentlyAndBadPiecesWithAWarning) {
    struct Row {
        const char* text;
        std::vector<int> values;
        int warnings;
    };
    // A piece counts only if the whole of it is an integer that fits an int. "5a" is dropped
    // rather than read as 5, and "+5", "1e2", "1,5", " 4" and "4 " give five warnings and no
    // value. Leading zeros are fine: "007" is 7. 2147483648 and -2147483649 lie just one past
    // either limit.
    const Row rows[] = {
        {"", {}, 0},
        {"3.3.12.", {3, 3, 12}, 0},
        {"12", {12}, 0},
        {"3..12", {3, 12}, 0},
        {".5.", {5}, 0},
        {"-7.0.007.", {-7, 0, 7}, 0},
        {"3.x.12.", {3, 12}, 1},
        {"+5.1e2.1,5. 4.4 .", {}, 5},
        {"2147483647.2147483648.-2147483649.", {2147483647}, 2},
        {"5.5a.", {5}, 1},
    };
    for (const Row& r : rows) {
        engine::CaptureLogSink logs;
        EXPECT_EQ(GameData::ParseCurFoods(r.text), r.values) << r.text;
        EXPECT_EQ(logs.Count(LogLevel::Warning, "not a decimal integer"), r.warnings) << r.text;
        // Empty pieces must add no line of any kind, which the count of warnings alone would not
        // show.
        EXPECT_EQ(logs.lines.size(), static_cast<size_t>(r.warnings)) << r.text;
    }
}

TEST_F(GameDataTest, SavedValuesOutsideTheirKeysRangeAreReportedOnceAndReadAsTheNearestValidValue) {
    struct Row {
        const char* key;
        int saved;
        // -1 can serve as the marker because no row expects it as a substitute value.
        int read;  // what the game uses; -1: the value is used as saved
        std::function<int()> get;
    };
    // The flag getters return bool, so their lambdas turn "off" into the row's saved number (2 or
    // -4). A flag wrongly read as on would give 1 and fail the comparison.
    const Row rows[] = {
        {"PlayerMoney", -100, 0, GameData::PlayerMoney},
        {"PlayerMoney", INT_MIN, 0, GameData::PlayerMoney},
        {"PlayerMoney", 0, -1, GameData::PlayerMoney},
        {"PlayerMoney", INT_MAX, -1, GameData::PlayerMoney},
        {"GameLevel", -1, 0, GameData::CurGameLevel},
        {"GameLevel", INT_MAX, -1, GameData::CurGameLevel},
        {"PlayerClickCount", -5, 0, GameData::PlayerClickCount},
        {"PlayerRunPowerDate", -3, 0, GameData::PlayerRunPowerDate},
        {"PrizeProgressValue", -1, 0, GameData::PrizeProgressValue},
        {"PrizeProgressValue", 100, -1, GameData::PrizeProgressValue},
        {"PrizeProgressValue", 250, 100, GameData::PrizeProgressValue},
        {"PlayerPower", -1000, 1, GameData::PlayerPower},
        {"PlayerPower", 0, 1, GameData::PlayerPower},
        {"PlayerPower", 1, -1, GameData::PlayerPower},
        {"CurSelectSkinIndex", -2, 0, GameData::CurSelectSkinIndex},
        {"CurSelectSkinIndex", 99, -1, GameData::CurSelectSkinIndex},  // no such skin: the store shows none chosen
        // Any value: only exactly 1 (or any non-zero value) counts as on.
        {"HaveBuyFood", -7, -1, GameData::HaveBuyFood},
        {"VibrateIsOn", 2, -1, [] { return GameData::VibrateIsOn() ? 1 : 2; }},
        {"SoundIsOn", -4, -1, [] { return GameData::SoundIsOn() ? 1 : -4; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " = " + std::to_string(r.saved));
        // A new store for each row, so the report can only be about the one key under test.
        engine::MemoryPreferences store;
        engine::Preferences::SetCurrent(&store);
        store.SetInt(r.key, r.saved);
        engine::CaptureLogSink log;
        GameData::WarnAboutUnusableValues();
        const bool used = r.read == -1;
        // Read before the log is counted, so a getter that repeated the warning would be caught
        // too.
        EXPECT_EQ(r.get(), used ? r.saved : r.read);
        EXPECT_EQ(log.lines.size(), used ? 0u : 1u);
        if (!used)
            EXPECT_TRUE(log.Has(LogLevel::Warning, "saved \"" + std::string(r.key) + "\" holds " +
                                                       std::to_string(r.saved) + ", outside ")) << (log.lines.empty() ? "" : log.lines[0].message);
        EXPECT_EQ(store.GetInt(r.key, 0), r.saved) << "the saved value itself is left alone";
        const auto range = GameData::RangeOf(r.key);
        // Cross-checks the table against the range itself: a saved 250 for PrizeProgressValue
        // clamps to 100, and values inside a range pass unchanged.
        if (range) EXPECT_EQ(r.get(), std::clamp(r.saved, range->first, range->second));
    }
    // The last row's store has gone out of scope, so the current pointer must not be left on it.
    engine::Preferences::SetCurrent(&prefs);
    EXPECT_FALSE(GameData::RangeOf("Skin3"));
    EXPECT_FALSE(GameData::RangeOf("SomeoneElses"));
}

TEST_F(GameDataTest, SavedKeysOfTheWrongKindAreReportedAndReadAsTheirDefaults) {
    prefs.SetString("PlayerMoney", "abc");
    prefs.SetInt("CurFoods", 12);
    prefs.SetString("Skin3", "1");
    prefs.SetInt("GameLevel", 4);           // right kind: no word
    prefs.SetString("SomeoneElses", "x");   // not a key of the save format: none of our business
    engine::CaptureLogSink log;
    GameData::WarnAboutUnusableValues();
    // Five entries are saved but three are reported: an integer under GameLevel is right, and the
    // foreign key is passed over.
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "saved \"PlayerMoney\" holds the text \"abc\", not an integer; it is ignored and reads as 10"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "saved \"CurFoods\" holds the integer 12, not text; it is ignored and reads as \"\""));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "saved \"Skin3\" holds the text \"1\""));
    // Unreadable text gives the key's default, 10, not 0.
    EXPECT_EQ(GameData::PlayerMoney(), 10);
    EXPECT_EQ(GameData::CurFoods(), "");
    // The text "1" is not the integer 1, so the skin stays locked.
    EXPECT_FALSE(GameData::IsUnlock(3));
    EXPECT_EQ(prefs.GetString("PlayerMoney"), "abc") << "the saved value itself is left alone";
}
