#pragma once
// PanelCloser: a close control for a part of a screen that is shown by activating it (the gaming panel's
// buy panel). A button on the control names Close in its stored click listeners; Close deactivates
// `panel`, or the closer's parent when no panel is set.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class PanelCloser : public engine::Component {
    ENGINE_COMPONENT(PanelCloser)
public:
    static void Describe(engine::Fields& f);

    engine::Ref<engine::GameObject> panel;

    void Close();
};
