/*
 * Switches off the set panel or, failing that, the closer's own parent object.
 */
#include "game/screens/PanelCloser.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"

ENGINE_DEFINE_TYPE(PanelCloser)

void PanelCloser::Describe(engine::Fields& f) {
    f.Field("panel", &PanelCloser::panel);
    f.Method("Close", &PanelCloser::Close);
}

void PanelCloser::Close() {
    // A closer at the root with no panel set has no parent either, hence the check below.
    engine::GameObject* target = panel.isNull() ? gameObject()->parent() : panel.Get();
    if (!target) {
        engine::Log::Warning("PanelCloser: nothing to close", this);
        return;
    }
    target->SetActive(false);
}
