/*
 * Reads and writes the saved game through the current preferences store, keeping no copy of its
 * own. Integer keys listed in kIntKeys are clamped when read, not when written; prices and skin
 * flags are stored under built names and have no range. Foods bought are one text of numbers, each
 * followed by a dot, which AppendCurFood extends and ParseCurFoods splits. DefaultOf and
 * WarnAboutUnusableValues describe the same format for checking a save, so a new key must be added
 * there or in the table as well as in its accessor.
 */
#include "game/state/GameData.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>

#include "engine/base/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/prefs/Preferences.h"

namespace {

// Fetched on every call, so the accessors follow whichever store is current.
engine::IPreferences& Store() { return engine::Preferences::Current(); }

// The integer keys of the save format with their defaults and the values the game can use. A saved value
// outside its range (a hand-edited save, an old version, a bug) is never used: it reads as the nearest
// value inside. The on/off flags, "HaveBuyFood" and the skins take any value (only exactly 1, or any
// non-zero value, counts as on); prices are the level's business (GameInfo).
struct IntKeyRule {
    std::string_view key;
    int defaultValue;
    int min;
    int max;
};
// Both ends of a range are inclusive. The default must lie inside its range, because GetRuled
// clamps it too.
constexpr IntKeyRule kIntKeys[] = {
    {"GameLevel", 0, 0, INT_MAX},
    {"PlayerClickCount", 0, 0, INT_MAX},
    {"HaveBuyFood", 0, INT_MIN, INT_MAX},
    {"PlayerMoney", 10, 0, INT_MAX},
    {"PlayerRunPowerDate", 0, 0, INT_MAX},
    {"PrizeProgressValue", 0, 0, 100},
    {"PlayerPower", 1, 1, INT_MAX},
    {"CurSelectSkinIndex", 0, 0, INT_MAX},
    {"VibrateIsOn", 1, INT_MIN, INT_MAX},
    {"SoundIsOn", 1, INT_MIN, INT_MAX},
    {"HintsDone", 0, INT_MIN, INT_MAX},
};

// Null for prices, skins and "CurFoods", which have no row in the table.
const IntKeyRule* RuleOf(std::string_view key) {
    for (const IntKeyRule& rule : kIntKeys)
        if (rule.key == key) return &rule;
    return nullptr;
}

int GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }

// A ruled key's value, brought into its range.
int GetRuled(const IntKeyRule& rule) {
    // A missing "PlayerMoney" reads as 10, a saved "PrizeProgressValue" of 140 as 100, and a
    // "PlayerPower" of 0 as 1.
    return std::clamp(Store().GetInt(rule.key, rule.defaultValue), rule.min, rule.max);
}

// The key must have a row in kIntKeys: the result is dereferenced, and the assert checks it only
// in builds with asserts on.
const IntKeyRule& Rule(std::string_view key) {
    const IntKeyRule* rule = RuleOf(key);
    assert(rule);
    return *rule;
}

}  // namespace

// An int property stored under a key with a default.
#define GAMEDATA_INT(Name, Key, Default)                             \
    int GameData::Name() { return GetInt(Key, Default); }            \
    void GameData::Set##Name(int value) { SetInt(Key, value); }
// An int property whose key has a rule above: read within its range.
#define GAMEDATA_RULED_INT(Name, Key)                                                \
    int GameData::Name() {                                                           \
        static const IntKeyRule& rule = Rule(Key);                                   \
        return GetRuled(rule);                                                       \
    }                                                                                \
    void GameData::Set##Name(int value) { SetInt(Key, value); }

// The setters store the value as given: SetPlayerMoney(-5) saves -5, which then reads as 0. Each
// getter looks up its rule once and keeps the reference, which stays valid because the table is
// constant.
GAMEDATA_RULED_INT(CurGameLevel, "GameLevel")
GAMEDATA_RULED_INT(PlayerClickCount, "PlayerClickCount")
GAMEDATA_RULED_INT(HaveBuyFood, "HaveBuyFood")
GAMEDATA_RULED_INT(PlayerMoney, "PlayerMoney")
GAMEDATA_RULED_INT(PlayerRunPowerDate, "PlayerRunPowerDate")
GAMEDATA_RULED_INT(PrizeProgressValue, "PrizeProgressValue")
GAMEDATA_RULED_INT(PlayerPower, "PlayerPower")
GAMEDATA_RULED_INT(CurSelectSkinIndex, "CurSelectSkinIndex")
GAMEDATA_RULED_INT(HintsDone, "HintsDone")
GAMEDATA_INT(Orange1, "Orange1", 0)
GAMEDATA_INT(Orange2, "Orange2", 0)
GAMEDATA_INT(Orange3, "Orange3", 0)
GAMEDATA_INT(Meat1, "Meat1", 0)
GAMEDATA_INT(Meat2, "Meat2", 0)
GAMEDATA_INT(Meat3, "Meat3", 0)
GAMEDATA_INT(Milk1, "Milk1", 0)
GAMEDATA_INT(Milk2, "Milk2", 0)
GAMEDATA_INT(Milk3, "Milk3", 0)
GAMEDATA_INT(Chip1, "Chip1", 0)
GAMEDATA_INT(Chip2, "Chip2", 0)
GAMEDATA_INT(Chip3, "Chip3", 0)
GAMEDATA_INT(Doughnut1, "Doughnut1", 0)
GAMEDATA_INT(Doughnut2, "Doughnut2", 0)
GAMEDATA_INT(Doughnut3, "Doughnut3", 0)

#undef GAMEDATA_INT
#undef GAMEDATA_RULED_INT

std::string GameData::CurFoods() { return Store().GetString("CurFoods", ""); }
void GameData::SetCurFoods(std::string_view value) { Store().SetString("CurFoods", value); }

// Only 1 is on, so a saved 2 reads as off. The default here must match the one in kIntKeys, which
// DefaultOf reports.
bool GameData::VibrateIsOn() { return GetInt("VibrateIsOn", 1) == 1; }
void GameData::SetVibrateIsOn(bool on) { SetInt("VibrateIsOn", on ? 1 : 0); }
bool GameData::SoundIsOn() { return GetInt("SoundIsOn", 1) == 1; }
void GameData::SetSoundIsOn(bool on) { SetInt("SoundIsOn", on ? 1 : 0); }

// Tiers count from 0 but key names from 1: Meat with tier 1 gives "Meat2". A bad food or tier
// gives an empty key, which callers must check for.
std::string GameData::FoodCostKey(FoodTag tag, int tier) {
    if (!IsFoodTag(tag) || tier < 0 || tier > 2) return {};
    return std::string(FoodTagName(tag)) + std::to_string(tier + 1);
}

int GameData::FoodCost(FoodTag tag, int tier) {
    const std::string key = FoodCostKey(tag, tier);
    if (key.empty()) {
        engine::Log::Error("GameData: no price key for food " + std::to_string(static_cast<int>(tag)) + " tier " +
                           std::to_string(tier));
        // The same 0 is returned for a price that was never saved, so only the log tells the two
        // apart.
        return 0;
    }
    return GetInt(key, 0);
}

void GameData::SetFoodCost(FoodTag tag, int tier, int value) {
    const std::string key = FoodCostKey(tag, tier);
    if (key.empty()) {
        engine::Log::Error("GameData: no price key for food " + std::to_string(static_cast<int>(tag)) + " tier " +
                           std::to_string(tier));
        // Nothing is written, so a bad tag or tier cannot leave a stray key in the save.
        return;
    }
    SetInt(key, value);
}

void GameData::UnlockSkin(int index) { SetInt("Skin" + std::to_string(index), 1); }

bool GameData::IsUnlock(int index) {
    // The first skin needs no saved flag, so the player has it even with an empty save.
    if (index == 0) return true;
    return GetInt("Skin" + std::to_string(index), 0) == 1;
}

void GameData::EraseAll() { Store().DeleteAll(); }

// Spending below zero ends at 0: with 100 stored, adding -150 saves 0, not -50. Callers that must
// not overspend have to compare first.
void GameData::AddPlayerMoney(int amount) {
    SetPlayerMoney(std::max(0, engine::SaturatingAdd(PlayerMoney(), amount)));
}

void GameData::AddPlayerClickCount(int amount) {
    SetPlayerClickCount(std::max(0, engine::SaturatingAdd(PlayerClickCount(), amount)));
}

// Every number is closed by a dot, so "3." becomes "3.5." after adding 5, and the next one can be
// appended without a look at the text.
void GameData::AppendCurFood(int addPower) { SetCurFoods(CurFoods() + std::to_string(addPower) + "."); }

std::vector<int> GameData::CurFoodValues() { return ParseCurFoods(CurFoods()); }

// Returns the readable numbers in order and skips the rest: "3.x.5." gives 3 and 5. Only kept
// values count towards maxCount, and text after the last one needed is not looked at.
std::vector<int> GameData::ParseCurFoods(std::string_view text, size_t maxCount) {
    constexpr int kWarnedPieces = 5;  // a damaged text may hold millions; name a few, count the rest
    std::vector<int> values;
    int badPieces = 0;
    size_t begin = 0;
    while (begin <= text.size() && values.size() < maxCount) {
        size_t end = text.find('.', begin);
        // The last piece may lack its dot; begin then moves past the end of the text and the loop
        // stops.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(begin, end - begin);
        begin = end + 1;
        // The closing dot leaves an empty piece at the end, which is normal and gets no warning.
        if (piece.empty()) continue;
        // from_chars takes an optional "-" and digits only: no "+", spaces or digit grouping.
        int value = 0;
        const auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value, 10);
        // Both tests are needed: "12a" parses as 12 but stops before the "a", while "99999999999"
        // is read to its end but does not fit an int.
        if (ec != std::errc() || ptr != piece.data() + piece.size()) {
            if (++badPieces <= kWarnedPieces)
                engine::Log::Warning("GameData: skipped a \"CurFoods\" piece that is not a decimal integer: \"" +
                                     std::string(piece.substr(0, 40)) + (piece.size() > 40 ? "..." : "") + "\"");
            continue;
        }
        values.push_back(value);
    }
    // With seven bad pieces, five are named above and this line reports 2 more.
    if (badPieces > kWarnedPieces)
        engine::Log::Warning("GameData: skipped " + std::to_string(badPieces - kWarnedPieces) +
                             " more \"CurFoods\" pieces that are not decimal integers");
    return values;
}

// Gives the type and default of a key in the save format, or nothing for a key it does not know.
// The order of the tests does not matter, as no key matches two of them.
std::optional<GameData::KeyDefault> GameData::DefaultOf(std::string_view key) {
    if (const IntKeyRule* rule = RuleOf(key)) return KeyDefault{true, rule->defaultValue, {}};
    if (key == "CurFoods") return KeyDefault{false, 0, {}};
    for (int tag = 0; tag < kFoodTagCount; ++tag)
        for (int tier = 0; tier < 3; ++tier)
            if (key == FoodCostKey(static_cast<FoodTag>(tag), tier)) return KeyDefault{true, 0, {}};
    // The length test keeps out a bare "Skin", in which the search from position 4 would find no
    // wrong character either. "Skin12" passes, "SkinX" does not.
    if (key.size() > 4 && key.substr(0, 4) == "Skin" &&
        key.find_first_not_of("0123456789", 4) == std::string_view::npos)
        return KeyDefault{true, 0, {}};
    return std::nullopt;
}

bool GameData::IsSaved(std::string_view key) { return Store().HasKey(key); }

// Prices and skins give no range although they are integers, so an empty result does not mean an
// unknown key.
std::optional<std::pair<int, int>> GameData::RangeOf(std::string_view key) {
    if (const IntKeyRule* rule = RuleOf(key)) return std::pair{rule->min, rule->max};
    return std::nullopt;
}

// Only logs and never changes the save; the reported values are what the getters return anyway.
void GameData::WarnAboutUnusableValues() {
    for (const engine::IPreferences::Entry& entry : Store().entries()) {
        const std::optional<KeyDefault> expected = DefaultOf(entry.key);
        // Keys outside the save format may belong to other users of the store, so they are passed
        // over.
        if (!expected) continue;
        if (expected->isInt == entry.isInt) {
            const IntKeyRule* rule = entry.isInt ? RuleOf(entry.key) : nullptr;
            // Right type and either no range or a value inside it: nothing to report.
            if (!rule || (entry.intValue >= rule->min && entry.intValue <= rule->max)) continue;
            // Uses the same clamp as GetRuled, so the message names the value the game will see:
            // -5 for "PlayerMoney" is reported as 0.
            const int used = std::clamp(entry.intValue, rule->min, rule->max);
            engine::Log::Warning("GameData: saved \"" + entry.key + "\" holds " + std::to_string(entry.intValue) +
                                 ", outside " + std::to_string(rule->min) + " to " + std::to_string(rule->max) +
                                 "; it is ignored and reads as " + std::to_string(used));
            continue;
        }
        // Reached only when the saved type is the wrong one. Long text is cut to 40 bytes to keep
        // a damaged save from flooding the log.
        const std::string found = entry.isInt ? "the integer " + std::to_string(entry.intValue)
                                              : "the text \"" + entry.stringValue.substr(0, 40) +
                                                    (entry.stringValue.size() > 40 ? "...\"" : "\"");
        const std::string fallback = expected->isInt ? std::to_string(expected->intValue)
                                                     : "\"" + expected->stringValue + "\"";
        engine::Log::Warning("GameData: saved \"" + entry.key + "\" holds " + found + ", not " +
                             (expected->isInt ? "an integer" : "text") + "; it is ignored and reads as " + fallback);
    }
}
