#include "view/VL_Controller.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "view/VL_IViewInfo.h"

using engine::GameObject;
using engine::Log;

// self_ is set before Init runs, because Init may already make cached and default views, and those
// are given this controller.
VL_Controller::VL_Controller(std::shared_ptr<VL_IViewConfig> gameViewConfig, engine::Transform* parent)
    : self_(std::make_shared<VL_Controller* const>(this)) {
    Init(std::move(gameViewConfig), parent);
}

VL_Controller::~VL_Controller() = default;

std::unique_ptr<VL_Controller> VL_Controller::InstantiateViewManager(std::shared_ptr<VL_IViewConfig> gameViewConfig,
                                                                     engine::Transform* parent) {
    return std::make_unique<VL_Controller>(std::move(gameViewConfig), parent);
}

void VL_Controller::Init(std::shared_ptr<VL_IViewConfig> gameViewConfig, engine::Transform* parent) {
    // A null parent still lets the configuration be installed, but CreateView then logs an error
    // and returns nullptr for each table.
    UIparent = parent ? parent->gameObject() : nullptr;
    // The bus comes before the configuration, since views made during installation can already ask
    // for it.
    EventManager_ = std::make_unique<VL_UIEventManager>();
    ViewPool_.clear();
    ResetConfig(std::move(gameViewConfig));
}

// ---- configuration -------------------------------------------------------------------------------------

void VL_Controller::ResetConfig(std::shared_ptr<VL_IViewConfig> ViewConfig) {
    // Tested before ClearAll, so a refused call leaves the current views and configuration
    // untouched.
    if (!ViewConfig) {
        Log::Error("VelorinView Init error, Config is Null");
        return;
    }
    ClearAll();
    if (Config_) Config_->OnDispose();
    // Stored before OnInit, so that a call back into the controller from there sees the new
    // configuration. Passing the one already in force disposes and then initialises the same
    // object.
    Config_ = std::move(ViewConfig);
    Config_->OnInit();
    // Caching precedes the default opening: a default table that is also cached is then found in
    // the pool and shown, not made a second time.
    CacheView(Config_->GetCacheTables());
    const std::string defaultTable = Config_->GetDefaultViewTable();
    if (!defaultTable.empty()) OpenView(defaultTable, 0, true);
}

void VL_Controller::Dispose() {
    if (Config_) Config_->OnDispose();
}

// ---- making and finding --------------------------------------------------------------------------------

VL_AbstractView* VL_Controller::CreateView(const std::string& Table) {
    GameObject* root = UIparent.Get();
    if (!root) {
        Log::Error("[VelorinView] the UI root is gone; cannot make view: " + Table);
        return nullptr;
    }
    // Config_ is not tested here because both callers return earlier when it is null. The entry is
    // read again after the copy is made, so it must stay valid until then.
    VL_IViewInfo* entry = Config_->OnAddView(Table);
    VL_AbstractView* templateView = entry ? entry->GetView() : nullptr;
    if (!templateView) {
        Log::Error("[VelorinView] no view template for table: " + Table);
        return nullptr;
    }
    // The copy wakes inside Instantiate; its framework state is written before any view hook runs.
    VL_AbstractView* view = engine::Instantiate(templateView, root->transform());
    if (!view) {
        Log::Error("[VelorinView] the view component must sit on the template's root: " + Table);
        return nullptr;
    }
    view->VIEWTABLE = Table;
    // The copy is not pooled yet, so the lookup sees only earlier instances: the first A keeps its
    // entry's flag, while a second A made beside it becomes a once-view even if the entry says
    // false.
    view->isOnce = entry->IsOnce();
    // Any further instance of a table that is still in the pool is thrown away on close.
    if (!view->isOnce) view->isOnce = ContainsKeyView(Table);
    view->SetViewManager(this);
    view->isOpen = false;
    view->OnInitView();
    return view;
}

// Returns the oldest match or -1. objectType is the activeSelf value wanted and is ignored when
// isSinge is true: with the pool holding A shown, then A hidden, (A, false, false) gives 1 and (A,
// true, false) gives 0.
int VL_Controller::getViewIndex(const std::string& table, bool isSinge, bool objectType) const {
    for (size_t i = 0; i < ViewPool_.size(); ++i) {
        VL_AbstractView* view = ViewPool_[i].Get();
        if (!view || view->VIEWTABLE != table) continue;
        if (isSinge || view->gameObject()->activeSelf() == objectType) return static_cast<int>(i);
    }
    return -1;
}

bool VL_Controller::ContainsKeyView(const std::string& table) const {
    for (const auto& ref : ViewPool_)
        if (VL_AbstractView* view = ref.Get(); view && view->VIEWTABLE == table) return true;
    return false;
}

// ---- opening -------------------------------------------------------------------------------------------

VL_AbstractView* VL_Controller::ShowView(VL_AbstractView* view, int32_t sortingLayer,
                                         const std::vector<VL_ViewData>& values) {
    // The open hook runs last, so it finds the view active and in its place, and nothing here
    // overwrites what the hook changes.
    view->isOpen = true;
    view->gameObject()->SetActive(true);
    SetSortOrder(view, sortingLayer);
    view->OnOpenView(values);
    return view;
}

VL_AbstractView* VL_Controller::OpenView(const std::string& table, int32_t sortingLayer, bool isSinge,
                                         std::vector<VL_ViewData> values) {
    // A pooled match is shown without asking the configuration; ContainsKey matters only when a
    // new copy is needed.
    const int i = getViewIndex(table, isSinge, false);
    if (i != -1) return ShowView(ViewPool_[static_cast<size_t>(i)].Get(), sortingLayer, values);
    if (!Config_ || !Config_->ContainsKey(table)) {
        Log::Info("<color=yellow>VL_Controller : 打开view失败，未找到指定table --- " + table + "</color>");
        return nullptr;
    }
    VL_AbstractView* view = CreateView(table);
    if (!view) return nullptr;
    // The open hook may destroy the view, so the result is read back through this handle and not
    // from the raw pointer.
    engine::Ref<VL_AbstractView> ref(view);
    ShowView(view, sortingLayer, values);
    // Joins the pool only now: during its first open, lookups do not find it.
    ViewPool_.push_back(ref);
    return ref.Get();
}

VL_AbstractView* VL_Controller::OpenView(const std::string& table, bool isSinge, std::vector<VL_ViewData> values) {
    return OpenView(table, 0, isSinge, std::move(values));
}

VL_AbstractView* VL_Controller::OpenView(const std::string& table, std::vector<VL_ViewData> values) {
    return OpenView(table, 0, true, std::move(values));
}

VL_AbstractView* VL_Controller::OpenViewAndCloseOther(std::optional<std::string> table, bool isSinge,
                                                      std::vector<VL_ViewData> values) {
    if (!table) return nullptr;
    // Closed views other than once-views stay pooled, so a requested table that was open can be
    // closed and then opened again on the same instance.
    CloseAllView();
    return OpenView(*table, 0, isSinge, std::move(values));
}

// ---- closing and destroying ----------------------------------------------------------------------------

void VL_Controller::CloseView(const std::string& table) {
    // Goes by activeSelf, whereas CloseAllView goes by isOpen.
    const int i = getViewIndex(table, false, true);
    if (i != -1) ViewPool_[static_cast<size_t>(i)]->CloseView();
}

void VL_Controller::CloseTableViews(std::optional<std::string> table) {
    if (!table) return;
    // From the newest: a once-view's close takes its own entry out of the pool.
    for (int i = static_cast<int>(ViewPool_.size()) - 1; i >= 0; --i) {
        // If five entries shrink to two while i is 4, then 3 and 2 are skipped and the walk
        // resumes at 1.
        if (i >= static_cast<int>(ViewPool_.size())) continue;  // a close hook took several entries
        VL_AbstractView* view = ViewPool_[static_cast<size_t>(i)].Get();
        if (view && view->VIEWTABLE == *table) view->CloseView();
    }
}

void VL_Controller::CloseAllView() {
    for (int i = static_cast<int>(ViewPool_.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(ViewPool_.size())) continue;
        VL_AbstractView* view = ViewPool_[static_cast<size_t>(i)].Get();
        // isOpen is read at each step, so a view that an earlier close hook opened at a lower
        // index is closed as well.
        if (view && view->isOpen) view->CloseView();
    }
}

void VL_Controller::DestroyView(const std::string& table) {
    const int i = getViewIndex(table, false, true);
    if (i == -1) return;
    VL_AbstractView* view = ViewPool_[static_cast<size_t>(i)].Get();
    // Set before CloseView, which may run to its end before returning. The pointer is not null, as
    // getViewIndex passes over dead handles.
    view->isOnce = true;
    view->CloseView();
}

void VL_Controller::DestroyViewAtHash(int hash) {
    for (auto it = ViewPool_.begin(); it != ViewPool_.end(); ++it) {
        VL_AbstractView* view = it->Get();
        if (!view || view->gameObject()->instanceId() != hash) continue;
        // Table and handle are copied out first, because the view must not be read after Destroy
        // and OnRemoveView may invalidate the iterator.
        const std::string table = view->VIEWTABLE;
        const engine::Ref<VL_AbstractView> ref = *it;
        engine::Destroy(view->gameObject());
        if (Config_) Config_->OnRemoveView(table);
        // OnRemoveView may have changed the pool; find the entry again by its handle.
        if (auto at = std::find(ViewPool_.begin(), ViewPool_.end(), ref); at != ViewPool_.end()) ViewPool_.erase(at);
        return;
    }
}

void VL_Controller::ClearAll() {
    for (const auto& ref : ViewPool_)
        if (VL_AbstractView* view = ref.Get()) engine::Destroy(view->gameObject());
    ViewPool_.clear();
}

// ---- caching -------------------------------------------------------------------------------------------

void VL_Controller::CacheView(const std::vector<std::string>& Tables) {
    if (!Config_) return;
    for (const std::string& table : Tables)
        if (Config_->ContainsKey(table)) CacheView(table);
}

void VL_Controller::CacheView(const std::string& Table) {
    if (!Config_) {
        Log::Error("[VelorinView] no view configuration is installed; cannot make view: " + Table);
        return;
    }
    // Nothing checks for an existing instance: caching A twice pools two copies, the second marked
    // as a once-view.
    VL_AbstractView* view = CreateView(Table);
    if (!view) return;
    view->gameObject()->SetActive(false);
    ViewPool_.emplace_back(view);
}

// ---- stacking ------------------------------------------------------------------------------------------

void VL_Controller::SetSortOrder(VL_AbstractView* view, int32_t sortingLayer) {
    GameObject* root = UIparent.Get();
    if (!view || !root) return;
    view->SortOrder = sortingLayer;
    GameObject* node = view->gameObject();
    // Starts on top and sinks past active views with a higher SortOrder. With children a0, b3, c5
    // and a new view of 3, it moves below c and stops at b, giving a, b, view, c; among equals the
    // latest is on top.
    node->SetSiblingIndex(root->childCount() - 1);
    for (int index = root->childCount() - 2; index >= 0; --index) {
        GameObject* child = root->GetChild(index);
        VL_AbstractView* other = child->GetComponent<VL_AbstractView>();
        // Hidden views and other objects never stop the walk, but a later move to a lower index
        // puts the view beneath them too.
        if (!other || !child->activeSelf()) continue;
        if (view->SortOrder >= other->SortOrder) break;
        node->SetSiblingIndex(index);
    }
}
