#pragma once
// FoodInfoSetting: one food's three tiers, as authored in the scene. Every list is indexed by tier
// (0 is tier 1) and needs at least three entries.
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "game/state/FoodTag.h"

namespace engine {
class Fields;
}

struct FoodInfoSetting {
    FoodTag tag = FoodTag::Orange;
    std::vector<std::string> foodIcon;  // sprite names shown on each tier's buy button
    std::vector<float> addValue;        // price growth factor applied after each purchase
    std::vector<int> firstBuyCost;      // starting price
    std::vector<int> addPower;          // power of one piece; also the piece's entry in "CurFoods"
    std::vector<engine::Prefab> foodObj;  // the piece's template; its root carries a FoodObj

    static constexpr int kTierCount = 3;

    static void Describe(engine::Fields& f);

    // True when every list has an entry for each tier; otherwise names the first short list in `why`.
    bool HasAllTiers(std::string* why = nullptr) const;
};
