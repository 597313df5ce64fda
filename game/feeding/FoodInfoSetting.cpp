/*
 * Exposes one food's tier lists to the scene data and checks that they are long enough to be
 * indexed by tier.
 */
#include "game/feeding/FoodInfoSetting.h"

#include "engine/core/Describe.h"

void FoodInfoSetting::Describe(engine::Fields& f) {
    f.Field("tag", &FoodInfoSetting::tag);
    f.Field("foodIcon", &FoodInfoSetting::foodIcon);
    f.Field("addValue", &FoodInfoSetting::addValue).Range(1, 10);  // below 1 a price could fall to 0
    f.Field("firstBuyCost", &FoodInfoSetting::firstBuyCost).Range(1, 100000000);
    f.Field("addPower", &FoodInfoSetting::addPower).Range(1, 1000000);
    f.Field("foodObj", &FoodInfoSetting::foodObj);
}

bool FoodInfoSetting::HasAllTiers(std::string* why) const {
    const struct {
        const char* name;
        size_t size;
    } lists[] = {{"foodIcon", foodIcon.size()},
                 {"addValue", addValue.size()},
                 {"firstBuyCost", firstBuyCost.size()},
                 {"addPower", addPower.size()},
                 {"foodObj", foodObj.size()}};
    // The lists are tried in the order above and the first short one ends the search: with 3 icons
    // and 2 growth factors, why reads "addValue has 2 of 3 tiers". Longer lists pass.
    for (const auto& l : lists)
        if (l.size < static_cast<size_t>(kTierCount)) {
            if (why) *why = std::string(l.name) + " has " + std::to_string(l.size) + " of 3 tiers";
            return false;
        }
    return true;
}
