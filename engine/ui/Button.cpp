#include "engine/ui/Button.h"

#include "engine/core/Describe.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_DEFINE_TYPE(Button)

void ClickListener::Describe(Fields& f) {
    f.Field("target", &ClickListener::target).Field("method", &ClickListener::method);
}

void Button::Describe(Fields& f) {
    Selectable::Describe(f);
    f.Field("clickListeners", &Button::clickListeners);
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Click() {
    if (!isInteractable()) return;
    // Index loop: a listener may add stored listeners; those run from the next click on.
    const size_t n = clickListeners.size();
    for (size_t i = 0; i < n && i < clickListeners.size(); ++i) {
        const ClickListener& l = clickListeners[i];
        Component* target = l.target.Get();
        if (!target) {
            Log::Warning("Button: stored click listener " + std::to_string(i) + " (\"" + l.method +
                             "\") has no target (never set, or destroyed)",
                         this);
            continue;
        }
        const MethodInfo* m = target->type().FindMethod(l.method);
        if (!m) {
            Log::Error("Button: " + target->typeName() + " on \"" + target->name() + "\" has no callable method \"" +
                           l.method + "\"",
                       this);
            continue;
        }
        Engine::Get().Guard(target, "click listener", [m, target] { m->call(target); });
    }
    onClick.Invoke();
}

}  // namespace engine
