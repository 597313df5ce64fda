#pragma once
// VL_AbstractView: the framework's side of a screen view, a component on the root of a view's object.
// The controller (VL_Controller) copies it from a template under the UI root, opens, closes and destroys
// it; game screens are written as modules on a VL_ModuleConnector, never as views of their own.
//
// Hook order for one instance: OnInitView once (made by the controller), OnOpenView at every opening,
// OnCloseView at every close, OnDestroyView when the engine removes the object (end of the frame in which it
// was destroyed: after a once-view's close, on the controller's ClearAll, on a scene unload).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "view/VL_UIEventManager.h"
#include "view/VL_ViewData.h"

class VL_Controller;

class VL_AbstractView : public engine::Component {
public:
    static void Describe(engine::Fields& f);

    // Sets the owning controller once; later calls change nothing.
    void SetViewManager(VL_Controller* viewManager);

    // Sends a UI event on the owning controller's event bus.
    template <class... V>
    void SendEvent(int32_t code, V&&... value) {
        if (VL_UIEventManager* bus = EventBus()) bus->SendEvent(code, std::forward<V>(value)...);
    }

    // Closes this view: not open only logs a notice; otherwise the close hooks run, then the view is hidden
    // (moved to the bottom of the UI root) or, for a once-view, destroyed.
    void CloseView();

    // Opens another view through the owning controller, closing this one first when isCloseThis is set.
    // Returns the opened view, or nullptr (also when this view has no controller).
    VL_AbstractView* OpenView(const std::string& ViewTable, bool isCloseThis, bool isSinge,
                              std::vector<VL_ViewData> values = {});
    VL_AbstractView* OpenView(const std::string& ViewTable, bool isCloseThis = false,
                              std::vector<VL_ViewData> values = {});
    VL_AbstractView* OpenView(const std::string& ViewTable, std::vector<VL_ViewData> values);

    std::string VIEWTABLE;  // the table the view was made under; written by the controller
    int32_t SortOrder = 0;  // stacking order, written at every opening; not stored in templates
    bool isOpen = false;    // from an opening until the start of the next close
    bool isOnce = false;    // the close ends in destruction instead of hiding

    void Awake() override;
    void OnDestroy() override;

protected:
    friend class VL_Controller;

    // Framework hooks; they do nothing here.
    virtual void OnInitView() {}
    virtual void OnOpenView(const std::vector<VL_ViewData>& /*values*/) {}
    virtual void OnCloseView() {}
    virtual void OnDestroyView() {}
    // Whether CloseView ends the close at once (the connector ends it itself once its modules are done).
    virtual bool _closeHook() { return true; }
    // Ends a close: destroys a once-view through its controller, hides any other view.
    void _directClose();

    // The owning controller; nullptr before SetViewManager or once that controller is gone.
    VL_Controller* viewManager() const;

private:
    VL_UIEventManager* EventBus() const;

    std::weak_ptr<VL_Controller* const> viewManager_;
    bool viewManagerSet_ = false;
};
