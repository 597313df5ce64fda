/*
 * Supplies the names UIConfig enters at OnInit; it refuses others.
 */
#include "game/ui/UIPanel.h"

std::vector<std::string> UIPanel::GetAllPanelTable() {
    return {BeginPanel, GamingPanel, GameCompletePanel, GameFailPanel, StorePanel, PrizePanel};
}
