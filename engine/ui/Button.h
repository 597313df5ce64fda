#pragma once
// Button: a click runs the listeners stored in data (in their order), then those added by code.
//
// A stored listener names a target component in the same file and a method its type lists with
// f.Method(...) in its Describe:
//     "clickListeners": [{"target": {"ref": "Panel", "component": "StorePanel"}, "method": "OnClickClose"}]
// Stored listeners are copied with the button (targets inside the copy point at the copies); listeners
// added to onClick by code are run-time state and are not.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

struct ClickListener {
    Ref<Component> target;
    std::string method;
    static void Describe(Fields& f);
};

// Runs stored listeners in their order; a listener may add stored listeners, which run from the next call
// on. `owner` names the control in the warnings about listeners without a target or method.
void InvokeClickListeners(const std::vector<ClickListener>& listeners, const Component* owner);

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    static void Describe(Fields& f);

    std::vector<ClickListener> clickListeners;
    Signal<> onClick;

    // Runs the listeners as a tap would, if the button is interactable.
    void Click();
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
