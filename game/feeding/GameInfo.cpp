/*
 * Works on the scene's tuning data: it keeps the stored prices usable, grows them, and derives run
 * speeds and distance text. Start checks the food records, then either seeds the prices through
 * CostInfoInit or repairs them through ResetUnusablePrices, and last loads the food templates.
 * Prices are kept in GameData alone, so AddCost and GetCurTagCost go to the stored values each
 * time and no copy here can fall out of date.
 */
#include "game/feeding/GameInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/Resources.h"
#include "engine/math/MathUtil.h"
#include "engine/math/NumberText.h"
#include "game/state/GameData.h"

ENGINE_DEFINE_TYPE(GameInfo)

void GameInfo::Describe(engine::Fields& f) {
    DescribeSingleton(f);
    f.Field("setting", &GameInfo::setting);
    f.Field("speedShow", &GameInfo::speedShow);
    f.Field("canvas", &GameInfo::canvas);
    f.Field("powerToSpeedValue", &GameInfo::powerToSpeedValue).Range(0.001, 10);
    f.Field("powerToAnimaSpeedValue", &GameInfo::powerToAnimaSpeedValue).Range(0, 10);
    f.Field("maxRunAnimaSpeed", &GameInfo::maxRunAnimaSpeed).Range(0.1, 20);
    f.Field("runTime", &GameInfo::runTime).Range(1, 600);
    f.Field("clickAnima", &GameInfo::clickAnima);
    f.Field("clickNumAnimaPool", &GameInfo::clickNumAnimaPool);
    f.Field("creatMoneyPool", &GameInfo::creatMoneyPool);
    f.Field("gamingNpcPool", &GameInfo::gamingNpcPool);
    f.Field("startDistanceCheck", &GameInfo::startDistanceCheck);
    f.Field("npcs", &GameInfo::npcs);
    f.Field("creatNpc", &GameInfo::creatNpc);
    f.Field("clickNumAnima", &GameInfo::clickNumAnima);
    f.Field("creatMoney", &GameInfo::creatMoney);
    f.Field("creatMoneyDistance", &GameInfo::creatMoneyDistance).Range(1, 10000);
    f.Field("creatMoneyNum", &GameInfo::creatMoneyNum).Range(0, 100000);
    f.Field("prizeProgressStep", &GameInfo::prizeProgressStep).Range(0, 100);
}

void GameInfo::AddCurGetMoney(int amount) { curGetMoney_ = engine::SaturatingAdd(curGetMoney_, amount); }

void GameInfo::Start() {
    for (size_t i = 0; i < setting.size(); ++i) {
        std::string why;
        // An incomplete record is only reported and stays in use, so code that indexes its lists
        // has to check their sizes itself.
        if (!setting[i].HasAllTiers(&why))
            engine::Log::Error("GameInfo: food record " + std::to_string(i) + " is incomplete: " + why, this);
    }
    // Until the first purchase ever, every scene start seeds the prices afresh from the settings.
    if (GameData::HaveBuyFood() == 0)
        CostInfoInit();
    else
        ResetUnusablePrices();
    allFoods_ = engine::Resources::LoadAll("Prefabs/Food");
}

// The first record with the tag wins here, while CostInfoInit lets the last one set the prices.
// Keep tags unique, or a food would take its starting price from one record and its growth factor
// from another.
FoodInfoSetting GameInfo::GetCurInfo(FoodTag tag) const {
    for (const auto& record : setting)
        if (record.tag == tag) return record;
    return FoodInfoSetting{};
}

void GameInfo::CostInfoInit() {
    GameData::Transaction seed;  // all fifteen prices, or none to be seeded again next start
    for (const auto& record : setting) {
        if (!IsFoodTag(record.tag)) continue;
        // The smaller count guards both ends: a short list is not read past its end, and a long
        // one writes no tier beyond the third.
        const size_t tiers = std::min(record.firstBuyCost.size(), static_cast<size_t>(FoodInfoSetting::kTierCount));
        for (size_t tier = 0; tier < tiers; ++tier)
            GameData::SetFoodCost(record.tag, static_cast<int>(tier), record.firstBuyCost[tier]);
    }
    seed.Commit();
}

void GameInfo::ResetUnusablePrices() {
    // A price below 1 (a hand-edited save, a bug) would make buying free or pay the player; it is never
    // used, and the tier starts again from its starting price.
    GameData::Transaction reset;
    for (const auto& record : setting) {
        if (!IsFoodTag(record.tag)) continue;
        const size_t tiers = std::min(record.firstBuyCost.size(), static_cast<size_t>(FoodInfoSetting::kTierCount));
        for (size_t tier = 0; tier < tiers; ++tier) {
            const int price = GameData::FoodCost(record.tag, static_cast<int>(tier));
            // A usable price is left alone even when it differs from the starting price, since it
            // carries the growth from earlier purchases.
            if (price >= 1) continue;
            const int start = record.firstBuyCost[tier];
            const std::string key = GameData::FoodCostKey(record.tag, static_cast<int>(tier));
            engine::Log::Warning("GameInfo: saved \"" + key + "\" " +
                                     (GameData::IsSaved(key)
                                          ? "holds " + std::to_string(price) + ", not a price (below 1); it is ignored and"
                                          : std::string("is missing; it")) +
                                     " reads as the starting price " + std::to_string(start),
                                 this);
            GameData::SetFoodCost(record.tag, static_cast<int>(tier), start);
        }
    }
    reset.Commit();
}

void GameInfo::AddCost(FoodTag tag, int index) {
    if (!IsFoodTag(tag) || index < 0 || index >= FoodInfoSetting::kTierCount) return;
    const int price = GameData::FoodCost(tag, index);
    const FoodInfoSetting info = GetCurInfo(tag);
    // A tag without a record comes back from GetCurInfo with empty lists, so this one test covers
    // both a missing record and a short list.
    if (static_cast<size_t>(index) >= info.addValue.size()) {
        engine::Log::Error("GameInfo: no growth factor for " + std::string(FoodTagName(tag)) + " tier " +
                               std::to_string(index + 1) + "; the price stays " + std::to_string(price),
                           this);
        return;
    }
    // The product is taken in 32-bit float on purpose: 1.3 x 15 is then exactly 19.5 and rounds to 20.
    const float product = info.addValue[static_cast<size_t>(index)] * static_cast<float>(price);
    // Exact halves go to the even neighbour: a factor of 1.5 turns a price of 3 into 4.5, stored
    // as 4, and a price of 5 into 7.5, stored as 8.
    GameData::SetFoodCost(tag, index, engine::RoundHalfEvenSaturated(static_cast<double>(product)));
}

std::vector<int> GameInfo::GetCurTagCost(FoodTag tag) const {
    if (!IsFoodTag(tag)) return {};
    return {GameData::FoodCost(tag, 0), GameData::FoodCost(tag, 1), GameData::FoodCost(tag, 2)};
}

// With powerToSpeedValue 0.5, powerToAnimaSpeedValue 0.25, maxRunAnimaSpeed 2 and power 10, speed
// is 5, animaSpeed is 2.5 cut to 2, and blend is 1. Only the animation is capped; speed keeps
// growing with power.
GameInfo::RunSpeeds GameInfo::RunSpeedsFor(int power) const {
    const float p = static_cast<float>(power);
    RunSpeeds out;
    out.speed = std::max(kMinRunSpeed, powerToSpeedValue * p);
    // The floor is applied after the cap, so it wins when maxRunAnimaSpeed is below 0.1, and blend
    // then comes out above 1 if that maximum is positive.
    out.animaSpeed = std::max(kMinRunSpeed, std::min(maxRunAnimaSpeed, powerToAnimaSpeedValue * p));
    out.blend = maxRunAnimaSpeed > 0.0f ? out.animaSpeed / maxRunAnimaSpeed : 0.0f;
    return out;
}

std::string GameInfo::DistanceString() const { return DistanceString(runDistance_); }

namespace {

// The general numeric format with 7 significant digits: fixed notation for exponents -5 < e < 7, else
// scientific ("1.5E+07"); "." as the decimal point whatever the locale.
std::string FormatGeneral7(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";  // negative zero too
    std::string text = engine::GeneralText(static_cast<double>(value), 7);
    // The special values have returned above, so the only letter left to change is the exponent
    // mark.
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

}  // namespace

std::string GameInfo::DistanceString(float distance) {
    float value = distance;
    const char* unit = "m";
    // The larger unit is tested first, because a distance of a million also passes the test for a
    // thousand.
    if (distance >= 1000000.0f) {
        value = distance / 1000000.0f;
        unit = "Mm";
    } else if (distance >= 1000.0f) {
        value = distance / 1000.0f;
        unit = "Km";
    }
    const std::string text = FormatGeneral7(value);
    // Three characters, one more for each "." among them when the text is longer; cut, never rounded.
    size_t limit = std::min<size_t>(3, text.size());
    std::string shown;
    for (size_t i = 0; i < limit && i < text.size(); ++i) {
        shown += text[i];
        // The point does not use up one of the three places. For 12345 the text is "12.345": the
        // point raises limit to 4, the 3 after it still fits, and the result is "12.3Km". For 1500
        // the text "1.5" is already three long and is shown whole, while 999.9 stops before its
        // point and gives "999m".
        if (text[i] == '.' && text.size() > 3) ++limit;
    }
    return shown + unit;
}
