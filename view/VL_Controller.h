#pragma once
// VL_Controller: shows and hides the screens under one UI root. It makes views from the templates a view
// configuration supplies, and opens, stacks, closes, caches and destroys them by table name; it owns the
// UI event bus its views share.
//
// Stacking: the UI root's child order is the drawing order. An opened view goes directly above the highest
// active view whose SortOrder is not greater than its own; a closed view goes to the bottom, hidden.
// Identity: several instances of one table may live at once; each is told apart by its object's instance id.
//
// The controller is a plain object. Views refer to it weakly: once it is gone they have no controller.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/GameObject.h"
#include "view/VL_AbstractView.h"
#include "view/VL_IViewConfig.h"
#include "view/VL_ModuleConnector.h"
#include "view/VL_UIEventManager.h"
#include "view/VL_ViewData.h"
#include "view/ViewErrors.h"
#include "view/detail/TypeNames.h"

namespace engine {
class Transform;
}

class VL_Controller {
public:
    // Makes the bus and installs the configuration (which may open its default view at once).
    VL_Controller(std::shared_ptr<VL_IViewConfig> gameViewConfig, engine::Transform* parent);
    ~VL_Controller();
    VL_Controller(const VL_Controller&) = delete;
    VL_Controller& operator=(const VL_Controller&) = delete;

    static std::unique_ptr<VL_Controller> InstantiateViewManager(std::shared_ptr<VL_IViewConfig> gameViewConfig,
                                                                 engine::Transform* parent);

    // Opening; each returns the opened view or nullptr. isSinge true reuses any instance of the table, open or
    // closed; false reuses only a closed one and otherwise makes a new instance.
    VL_AbstractView* OpenView(const std::string& table, int32_t sortingLayer, bool isSinge = true,
                              std::vector<VL_ViewData> values = {});
    VL_AbstractView* OpenView(const std::string& table, bool isSinge = true, std::vector<VL_ViewData> values = {});
    VL_AbstractView* OpenView(const std::string& table, std::vector<VL_ViewData> values);
    // Closes every open view, then opens the table; std::nullopt does nothing and returns nullptr.
    VL_AbstractView* OpenViewAndCloseOther(std::optional<std::string> table, bool isSinge = true,
                                           std::vector<VL_ViewData> values = {});

    // Closes the first open instance of the table, if any.
    void CloseView(const std::string& table);
    // Closes every instance of the table, open or not, from the newest; std::nullopt does nothing.
    void CloseTableViews(std::optional<std::string> table);
    // Closes every open view, from the newest.
    void CloseAllView();
    // Closes the first open instance of the table so that its close ends in destruction.
    void DestroyView(const std::string& table);
    // Destroys every view's object and empties the pool; no close hook runs and the configuration is not told.
    void ClearAll();

    // Makes a hidden instance of each table the configuration contains; others are passed over silently.
    void CacheView(const std::vector<std::string>& Tables);
    // Makes a hidden instance of the table. The configuration must contain it (it is not asked).
    void CacheView(const std::string& Table);

    // Whether any instance of the table, open or closed, is in the pool.
    bool ContainsKeyView(const std::string& table) const;
    // The first instance of the table as a T, or nullptr; throws VL_TypeMismatchError when it is not a T.
    template <class T>
    T* GetView(const std::string& table) const;
    // The module of exactly type T on the first instance of the table (a connector), or nullptr.
    template <class T>
    T* GetViewModule(const std::string& table) const;

    // Places the view in the UI root's child order by its new sort order.
    void SetSortOrder(VL_AbstractView* view, int32_t sortingLayer);
    // Installs a configuration: destroys all views, disposes the old configuration, initialises the new one,
    // makes its cached tables and opens its default table. nullptr is refused with an error.
    void ResetConfig(std::shared_ptr<VL_IViewConfig> ViewConfig);
    // Disposes the configuration in force; the views stay as they are.
    void Dispose();

    VL_UIEventManager* EventManager() const { return EventManager_.get(); }
    VL_IViewConfig* Config() const { return Config_.get(); }
    // Every live view this controller made, open or closed, in the order they were made.
    const std::vector<engine::Ref<VL_AbstractView>>& ViewPool() const { return ViewPool_; }

    engine::Ref<engine::GameObject> UIparent;  // the UI root; views are made as its children

private:
    friend class VL_AbstractView;

    void Init(std::shared_ptr<VL_IViewConfig> gameViewConfig, engine::Transform* parent);
    VL_AbstractView* CreateView(const std::string& Table);
    int getViewIndex(const std::string& table, bool isSinge = false, bool objectType = false) const;
    VL_AbstractView* ShowView(VL_AbstractView* view, int32_t sortingLayer, const std::vector<VL_ViewData>& values);
    // Called by a once-view when its close is done: destroys the view whose object has this instance id.
    void DestroyViewAtHash(int hash);
    std::shared_ptr<VL_Controller* const> SelfHandle() const { return self_; }

    std::shared_ptr<VL_IViewConfig> Config_;
    std::vector<engine::Ref<VL_AbstractView>> ViewPool_;
    std::unique_ptr<VL_UIEventManager> EventManager_;
    std::shared_ptr<VL_Controller* const> self_;  // views hold it weakly, so they notice when we are gone
};

template <class T>
T* VL_Controller::GetView(const std::string& table) const {
    for (const auto& ref : ViewPool_) {
        VL_AbstractView* view = ref.Get();
        if (!view || view->VIEWTABLE != table) continue;
        if (T* t = dynamic_cast<T*>(view)) return t;
        throw VL_TypeMismatchError("VL_Controller: view \"" + table + "\" is a " + view->typeName() + ", not a " +
                                   vl::detail::TypeName<T>());
    }
    return nullptr;
}

template <class T>
T* VL_Controller::GetViewModule(const std::string& table) const {
    VL_ModuleConnector* connector = GetView<VL_ModuleConnector>(table);
    return connector ? connector->GetViewModule<T>() : nullptr;
}
