#pragma once
// The game's UI event codes for the controller's event bus.
#include <cstdint>

class UIEventCode {
public:
    static constexpr int32_t Update_MenuInfo = 1000;
};
