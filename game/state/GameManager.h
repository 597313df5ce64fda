#pragma once
// GameManager: the boot object. In its scene's first frame it sets 60 frames per second, makes the view
// controller on the scene's "Canvas" and opens the begin panel. It also switches to the in-game panel and
// steps through the build list's scenes in a cycle. It keeps no state of its own.
#include "game/state/Singleton_Mono.h"

class GameManager : public Singleton_Mono<GameManager> {
    ENGINE_COMPONENT(GameManager)
public:
    static constexpr int kTargetFrameRate = 60;

    static void Describe(engine::Fields& f);

    void Start() override;
    // Closes every open view and opens the in-game panel.
    void GameStart();
    // Loads the next scene of the build list (after the last, the first) at the start of the next frame.
    void LoadScene();

    // The build index a start of the program opens, so that the stored level's number and its scene agree:
    // the level counter steps through the build list in a cycle (a stored 0 or less opens the first).
    static int SceneIndexForLevel(int storedLevel, int sceneCount);
};
