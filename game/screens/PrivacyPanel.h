#pragma once
// PrivacyPanel: the begin panel's privacy page, shown over the whole screen from the settings' privacy
// button. It says what the game keeps (the progress on this device, the analytics events written beside
// it and never sent) and offers one action: erase the saved progress and the events file, after a
// confirmation on a second page. The page closes by its own button, by a tap beside its card and by back;
// no tap on it reaches the begin panel beneath.
//
// Scene contract: `infoPage` and `confirmPage` are children of the panel, one shown at a time; the
// buttons (the shade around the card among them) name Close, AskErase, CancelErase and ConfirmErase in
// their stored click listeners.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class PrivacyPanel : public engine::Component {
    ENGINE_COMPONENT(PrivacyPanel)
public:
    static void Describe(engine::Fields& f);

    engine::Ref<engine::GameObject> infoPage;     // what the game keeps, the erase and close buttons
    engine::Ref<engine::GameObject> confirmPage;  // "erase everything?", with erase and cancel

    // Shows the panel on its first page.
    void Open();
    // Hides the panel; an erase that was asked for and not confirmed is dropped.
    void Close();
    bool IsOpen() const;

    void AskErase();
    void CancelErase();
    // Erases the whole save and the analytics events, then starts the game again from the first scene,
    // so nothing shown still comes from the erased save.
    void ConfirmErase();

private:
    void ShowPage(bool confirm);
};
