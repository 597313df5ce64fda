/*
 * Carries a view through opening, closing and removal on behalf of its controller. CloseView runs
 * the close hook and then either finishes through _directClose or leaves that to a subclass.
 * Sending events and opening other views go through the controller, which is held weakly, so
 * SetViewManager has to come before them.
 */
#include "view/VL_AbstractView.h"

#include "engine/base/Log.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "view/VL_Controller.h"

void VL_AbstractView::Describe(engine::Fields& f) {
    f.Field("VIEWTABLE", &VL_AbstractView::VIEWTABLE);
    f.Field("isOpen", &VL_AbstractView::isOpen);
    f.Field("isOnce", &VL_AbstractView::isOnce);
}

void VL_AbstractView::Awake() {
    // One view per object: the controller and the close path find "the" view of an object.
    if (GetComponent<VL_AbstractView>() != this) {
        engine::Log::Error("[VelorinView] an object carries one view only; the extra " + typeName() +
                               " is removed",
                           this);
        engine::Destroy(this);
    }
}

void VL_AbstractView::OnDestroy() { OnDestroyView(); }

// A null argument leaves the flag unset, so a later call can still set the controller.
void VL_AbstractView::SetViewManager(VL_Controller* viewManager) {
    if (viewManagerSet_ || !viewManager) return;
    viewManager_ = viewManager->SelfHandle();
    viewManagerSet_ = true;
    // The controller initialises the view at once, even under an inactive root where it never wakes; its
    // destruction must still unbind what that bound.
    WantOnDestroyUnwoken();
}

// The handle expires with the controller, so a view that outlives it gets nullptr instead of a
// dangling pointer.
VL_Controller* VL_AbstractView::viewManager() const {
    auto self = viewManager_.lock();
    return self ? *self : nullptr;
}

VL_UIEventManager* VL_AbstractView::EventBus() const {
    VL_Controller* manager = viewManager();
    if (!manager) {
        engine::Log::Error("[VelorinView] " + VIEWTABLE + " has no controller to send events through", this);
        return nullptr;
    }
    return manager->EventManager();
}

void VL_AbstractView::CloseView() {
    if (!isOpen) {
        engine::Log::Info(VIEWTABLE + " view is Closed");
        return;
    }
    // Cleared before the hook, so a CloseView made from inside OnCloseView only logs and does not
    // recurse.
    isOpen = false;
    OnCloseView();
    // When the hook returns false, the view stays shown until the subclass calls _directClose
    // itself.
    if (_closeHook()) _directClose();
}

void VL_AbstractView::_directClose() {
    engine::GameObject* object = gameObject();
    if (isOnce) {
        if (VL_Controller* manager = viewManager())
            manager->DestroyViewAtHash(object->instanceId());
        else
            engine::Destroy(object);  // its controller is gone: nobody else would remove it
        return;
    }
    object->SetActive(false);
    // Index 0 puts the hidden view beneath its siblings.
    object->SetSiblingIndex(0);
}

VL_AbstractView* VL_AbstractView::OpenView(const std::string& ViewTable, bool isCloseThis, bool isSinge,
                                           std::vector<VL_ViewData> values) {
    // Checked before closing, so a view without a controller stays open. The new view opens even
    // if this one's close is still waiting to finish.
    VL_Controller* manager = viewManager();
    if (!manager) return nullptr;
    if (isCloseThis) CloseView();
    return manager->OpenView(ViewTable, 0, isSinge, std::move(values));
}

VL_AbstractView* VL_AbstractView::OpenView(const std::string& ViewTable, bool isCloseThis,
                                           std::vector<VL_ViewData> values) {
    return OpenView(ViewTable, isCloseThis, true, std::move(values));
}

VL_AbstractView* VL_AbstractView::OpenView(const std::string& ViewTable, std::vector<VL_ViewData> values) {
    return OpenView(ViewTable, false, true, std::move(values));
}
