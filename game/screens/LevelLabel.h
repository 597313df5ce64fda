#pragma once
// The level line of the screens: the stored counter is zero-based, players count from level 1.
#include <cstdint>
#include <string>

inline std::string LevelLabel(int storedLevel) {
    return "Level " + std::to_string(static_cast<int64_t>(storedLevel) + 1);
}
