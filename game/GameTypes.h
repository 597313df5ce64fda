#pragma once
// Registers every component and data-asset type of the game, so scene and template files can name them.
// Call once at start-up (the program, the scenario runner and tests that read game files).
void RegisterGameTypes();
