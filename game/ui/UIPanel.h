#pragma once
// The game's panels: each name is also its template's file name under UIPrefabs/.
#include <string>
#include <vector>

class UIPanel {
public:
    static constexpr const char* BeginPanel = "BeginPanel";
    static constexpr const char* GamingPanel = "GamingPanel";
    static constexpr const char* GameCompletePanel = "GameCompletePanel";
    static constexpr const char* GameFailPanel = "GameFailPanel";
    static constexpr const char* StorePanel = "StorePanel";
    static constexpr const char* PrizePanel = "PrizePanel";

    // Every panel name, in the order above.
    static std::vector<std::string> GetAllPanelTable();
};
