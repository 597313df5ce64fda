#pragma once
// Registers the component and data-asset types of game/state, so scene and template files can name them.
// RegisterGameTypes registers every folder's; a test of this folder alone may call this one.
void RegisterStateTypes();
