/*
 * Start must run before the panel changes can work: it finds the Canvas, gives its transform to
 * UIManager::Init and then opens the first panel on the controller that Init kept. GameStart looks
 * that controller up again and does nothing when there is none. The scene functions only compute
 * build indices, both wrapping to 0 at the end of the list.
 */
#include "game/state/GameManager.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "view/VL_Controller.h"

ENGINE_DEFINE_TYPE(GameManager)

void GameManager::Describe(engine::Fields& f) {
    DescribeSingleton(f);
    f.Method("GameStart", &GameManager::GameStart);
    f.Method("LoadScene", &GameManager::LoadScene);
}

void GameManager::Start() {
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) {
        engine::Log::Error("GameManager: the scene has no object named \"Canvas\" to hold the screens", this);
        return;
    }
    UIManager::Init(canvas->transform(), nullptr);
    if (VL_Controller* ui = UIManager::Instance()) ui->OpenView(UIPanel::BeginPanel, std::vector<VL_ViewData>{});
}

void GameManager::GameStart() {
    if (VL_Controller* ui = UIManager::Instance()) ui->OpenViewAndCloseOther(UIPanel::GamingPanel, true, {});
}

void GameManager::LoadScene() {
    const int index = engine::SceneManager::activeSceneBuildIndex();
    const int count = engine::SceneManager::sceneCountInBuildSettings();
    // With three scenes, index 1 leads to 2, and index 2 leads back to 0.
    engine::SceneManager::LoadScene(index + 1 == count ? 0 : index + 1);
}

int GameManager::SceneIndexForLevel(int storedLevel, int sceneCount) {
    // This also keeps a zero count out of the modulo below.
    if (sceneCount <= 0 || storedLevel <= 0) return 0;
    return storedLevel % sceneCount;
}
