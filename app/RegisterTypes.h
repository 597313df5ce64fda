#pragma once
namespace snack {
// Makes every component and data-asset type of the engine, the view framework and the game known by
// name, so scenes and templates can use them, and gives the game's icons their pictures.
void RegisterAllTypes();
}  // namespace snack
