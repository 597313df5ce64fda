/*
 * Turns a pointer click into listener calls: an interactable button runs its stored listeners,
 * then fires onClick. Each stored method is looked up by name at every click, and an entry that
 * cannot be resolved is logged and skipped.
 */
#include "engine/ui/Button.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"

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

void InvokeClickListeners(const std::vector<ClickListener>& listeners, const Component* owner) {
    const size_t n = listeners.size();
    // `n` keeps listeners added during the walk out of it; the second test ends the walk early if
    // a call shrinks the list.
    for (size_t i = 0; i < n && i < listeners.size(); ++i) {
        const ClickListener& l = listeners[i];
        Component* target = l.target.Get();
        if (!target) {
            Log::Warning(owner->typeName() + ": stored click listener " + std::to_string(i) + " (\"" + l.method +
                             "\") has no target (never set, or destroyed)",
                         owner);
            continue;
        }
        const MethodInfo* m = target->type().FindMethod(l.method);
        if (!m) {
            Log::Error(owner->typeName() + ": " + target->typeName() + " on \"" + target->name() +
                           "\" has no callable method \"" + l.method + "\"",
                       owner);
            continue;
        }
        // Captures plain pointers, not `l`, since the called method may grow the list and move its
        // elements.
        Engine::Get().Guard(target, "click listener", [m, target] { m->call(target); });
    }
}

void Button::Click() {
    if (!isInteractable()) return;
    InvokeClickListeners(clickListeners, this);
    onClick.Invoke();
}

}  // namespace engine
