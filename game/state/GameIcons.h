#pragma once
// The pictures of the game's icons: the coin, the speed bolt and the three tiers of each food, painted
// into the engine's sprite atlas. Call once at start-up, before anything draws (calling again is harmless).
void RegisterGameIcons();
