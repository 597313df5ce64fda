/*
 * Raises the stored level and has the scene's GameManager load the next scene; without a manager
 * only an error is logged.
 */
#include "game/screens/LevelFlow.h"

#include <climits>

#include "engine/base/Log.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"

namespace LevelFlow {

void AdvanceLevel() {
    const int level = GameData::CurGameLevel();
    GameData::SetCurGameLevel(level == INT_MAX ? INT_MAX : level + 1);
}

void AdvanceLevelAndLoadNext() {
    // Stored first, so the next scene already starts from the raised level.
    AdvanceLevel();
    LoadNextScene();
}

void LoadNextScene() {
    if (GameManager* manager = GameManager::Instance())
        manager->LoadScene();
    else
        engine::Log::Error("LevelFlow: the scene has no GameManager to load the next scene");
}

}  // namespace LevelFlow
