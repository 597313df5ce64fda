/*
 * Shows the result of a run and passes the player's click on as the return event. Awake fetches
 * the sources, enabling hooks up the button and fills the lines, and disabling unhooks it. The
 * texts are read once per showing, so distance and money must be final before the panel is
 * enabled.
 */
#include "game/race/CompletePanel.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/feeding/GameInfo.h"
#include "game/state/GameEvent.h"

ENGINE_DEFINE_TYPE(CompletePanel)

void CompletePanel::Describe(engine::Fields& f) {
    f.Field("runDistance", &CompletePanel::runDistance);
    f.Field("getMoney", &CompletePanel::getMoney);
    f.Field("backBtn", &CompletePanel::backBtn);
}

void CompletePanel::Awake() {
    gameInfo = GameInfo::Instance();
    gameEvent = GameEvent::Instance();
    if (!gameInfo) engine::Log::Error("CompletePanel: the scene has no GameInfo", this);
    if (!gameEvent) engine::Log::Error("CompletePanel: the scene has no GameEvent; back will do nothing", this);
}

void CompletePanel::OnEnable() {
    if (engine::Button* button = backBtn.Get())
        button->onClick.AddListener(this, &CompletePanel::BackToStart);
    else
        engine::Log::Error("CompletePanel: no back button (backBtn)", this);
    OnOpenCompletePanel();
}

void CompletePanel::OnDisable() {
    if (engine::Button* button = backBtn.Get()) button->onClick.RemoveListener(this, &CompletePanel::BackToStart);
}

void CompletePanel::OnOpenCompletePanel() {
    GameInfo* info = gameInfo.Get();
    if (!info) return;
    if (engine::Text* line = runDistance.Get()) line->SetText("<sprite=0>" + info->DistanceString());
    if (engine::Text* line = getMoney.Get()) line->SetText("<sprite=0>" + std::to_string(info->CurGetMoney()));
}

// The state is kept even without a button, so landed() still answers correctly.
void CompletePanel::SetLanded(bool landed) {
    landed_ = landed;
    if (engine::Button* button = backBtn.Get()) button->SetInteractable(landed);
}

// The event goes out first, so its listeners run while the panel is still active. Hiding it then
// leads to OnDisable, which takes the listener off the button.
void CompletePanel::BackToStart() {
    if (GameEvent* events = gameEvent.Get()) events->OnClickReturn.Invoke();
    gameObject()->SetActive(false);
}
