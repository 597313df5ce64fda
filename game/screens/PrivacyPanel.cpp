#include "game/screens/PrivacyPanel.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/sdk/Sdk.h"
#include "game/state/GameData.h"

ENGINE_DEFINE_TYPE(PrivacyPanel)

void PrivacyPanel::Describe(engine::Fields& f) {
    f.Field("infoPage", &PrivacyPanel::infoPage).Field("confirmPage", &PrivacyPanel::confirmPage);
    f.Method("Close", &PrivacyPanel::Close)
        .Method("AskErase", &PrivacyPanel::AskErase)
        .Method("CancelErase", &PrivacyPanel::CancelErase)
        .Method("ConfirmErase", &PrivacyPanel::ConfirmErase);
}

void PrivacyPanel::Open() {
    ShowPage(false);
    gameObject()->SetActive(true);
}

void PrivacyPanel::Close() {
    gameObject()->SetActive(false);
    ShowPage(false);
}

bool PrivacyPanel::IsOpen() const { return gameObject()->activeInHierarchy(); }

void PrivacyPanel::AskErase() { ShowPage(true); }

void PrivacyPanel::CancelErase() { ShowPage(false); }

void PrivacyPanel::ConfirmErase() {
    GameData::EraseAll();
    Sdk::Analytics().EraseRecordedEvents();
    engine::Log::Info("The saved progress and the analytics events were erased; the game starts again");
    Close();
    // The scene on show was built from the old save (the food on the character, the money shown): the
    // first scene of the build is made again from the defaults.
    engine::SceneManager::LoadScene(0);
}

void PrivacyPanel::ShowPage(bool confirm) {
    if (engine::GameObject* info = infoPage.Get()) info->SetActive(!confirm);
    if (engine::GameObject* ask = confirmPage.Get()) ask->SetActive(confirm);
}
