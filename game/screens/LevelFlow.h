#pragma once
// The ways on from a finished or failed level: every one loads the next scene of the build list, and all
// but a retry first count the level as passed.
namespace LevelFlow {

// Adds 1 to the stored level, stopping at the 32-bit limit.
void AdvanceLevel();
// AdvanceLevel, then LoadNextScene.
void AdvanceLevelAndLoadNext();
// Loads the next scene, the stored level untouched.
void LoadNextScene();

}  // namespace LevelFlow
