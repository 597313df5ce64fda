#pragma once
// The five foods. Stored as a 32-bit int in data and by name in data files; the names also form the
// price keys ("Orange1" ... "Doughnut3").
#include <cstdint>
#include <string_view>

enum class FoodTag : int32_t { Orange = 0, Meat = 1, Milk = 2, Chip = 3, Doughnut = 4 };

inline constexpr int kFoodTagCount = 5;

// Names for data files, in the form ENGINE_ENUM writes (spelled out so this header stays light).
inline const char* EngineEnumNames(FoodTag) { return "Orange, Meat, Milk, Chip, Doughnut"; }

// True for the five named foods; any other value cast to a FoodTag is not one.
constexpr bool IsFoodTag(FoodTag tag) {
    const auto v = static_cast<int32_t>(tag);
    return v >= 0 && v < kFoodTagCount;
}

// "Orange", "Meat", "Milk", "Chip", "Doughnut"; empty for a value outside them.
constexpr std::string_view FoodTagName(FoodTag tag) {
    switch (tag) {
        case FoodTag::Orange: return "Orange";
        case FoodTag::Meat: return "Meat";
        case FoodTag::Milk: return "Milk";
        case FoodTag::Chip: return "Chip";
        case FoodTag::Doughnut: return "Doughnut";
    }
    return {};
}
