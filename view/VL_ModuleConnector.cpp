/*
 * Hands a view's hooks to its modules one at a time, in a chain that a module can pause. Opening
 * and closing share one cursor: awaitType_ names the phase, awaitCount_ the position in the module
 * list, and isAwait_ asks the loop to stop. Continue calls the paused phase's function again,
 * which picks up at the cursor. OnInitView has to come first, as it fills the list.
 */
#include "view/VL_ModuleConnector.h"

#include <algorithm>

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "view/VL_Controller.h"

ENGINE_DEFINE_TYPE(VL_ModuleConnector)

// ---- initialisation ------------------------------------------------------------------------------------

void VL_ModuleConnector::OnInitView() {
    // Continue has no branch for this phase, so an Await made during initialisation resumes
    // nothing, and the next opening starts at module 0.
    awaitType_ = RunType::OnInit;
    eventDict_.clear();
    if (!gameViewAbstractModules_) {
        std::vector<VL_AbstractModule*> found;
        gameObject()->GetComponents(found);
        // The stable sort keeps component order among equal levels: a2, b0, c2 becomes b0, a2, c2.
        std::stable_sort(found.begin(), found.end(), [](const VL_AbstractModule* a, const VL_AbstractModule* b) {
            return a->prioritylevel < b->prioritylevel;
        });
        gameViewAbstractModules_.emplace();
        for (VL_AbstractModule* m : found) {
            m->ViewConnector = this;
            gameViewAbstractModules_->emplace_back(m);
        }
    }
    // Index loop: a module's OnInitView may reach back into the connector.
    for (size_t i = 0; i < gameViewAbstractModules_->size(); ++i) {
        VL_AbstractModule* m = (*gameViewAbstractModules_)[i].Get();
        if (!m) continue;
        const vl::detail::BindTableData& table = m->GetBindTable();
        // A module's own bindings are complete before its OnInitView, but modules later in the
        // order are still unbound at that point.
        if (m->IsActiveUIBinder) _initUIPath(*m);
        _initUIEvent(*m, table.methods);
        _initUIButton(*m, table.methods);
        m->OnInitView();
    }
}

// ---- opening, closing, resuming ------------------------------------------------------------------------

void VL_ModuleConnector::OnOpenView(const std::vector<VL_ViewData>& values) {
    values_.clear();
    // When a code occurs twice, the later item wins.
    for (const VL_ViewData& item : values) values_.insert_or_assign(item.code, item);
    OnOpenModel();
}

void VL_ModuleConnector::OnOpenModel() {
    isAwait_ = false;
    if (awaitType_ != RunType::OnOpen) {
        awaitType_ = RunType::OnOpen;
        awaitCount_ = 0;
    }
    // A new opening while an earlier open is paused goes on where that one stopped.
    while (gameViewAbstractModules_ && awaitCount_ < static_cast<int32_t>(gameViewAbstractModules_->size())) {
        if (VL_AbstractModule* m = (*gameViewAbstractModules_)[static_cast<size_t>(awaitCount_)].Get())
            m->OnOpenView(values_);
        // Advanced before the pause test, so resuming does not repeat the module that paused. If
        // the second of three pauses, the cursor is 2 and Continue runs just the third.
        awaitCount_ += 1;
        if (isAwait_) return;
    }
    awaitCount_ = 0;
}

void VL_ModuleConnector::OnCloseView() {
    isAwait_ = false;
    // Closing during a paused opening changes the phase and resets the cursor, so even modules the
    // opening never reached get OnCloseView.
    if (awaitType_ != RunType::OnClose) {
        awaitType_ = RunType::OnClose;
        awaitCount_ = 0;
    }
    while (true) {
        const int32_t count = gameViewAbstractModules_ ? static_cast<int32_t>(gameViewAbstractModules_->size()) : 0;
        if (awaitCount_ >= count) {
            // Reset before _directClose, after which no member is touched. Without modules, this
            // is reached at once.
            awaitCount_ = 0;
            _directClose();
            return;
        }
        if (VL_AbstractModule* m = (*gameViewAbstractModules_)[static_cast<size_t>(awaitCount_)].Get())
            m->OnCloseView();
        awaitCount_ += 1;
        if (isAwait_) return;
    }
}

std::function<void()> VL_ModuleConnector::Await() {
    isAwait_ = true;
    // The action holds a handle, not this, so running it after the connector is gone does nothing.
    engine::Ref<VL_ModuleConnector> self(this);
    return [self] {
        if (VL_ModuleConnector* c = self.Get()) c->Continue();
    };
}

void VL_ModuleConnector::Continue() {
    // Running the same action twice has no second effect unless a new pause has begun.
    if (!isAwait_) return;
    isAwait_ = false;
    if (awaitType_ == RunType::OnOpen)
        OnOpenModel();
    else if (awaitType_ == RunType::OnClose)
        OnCloseView();
}

// ---- destruction ---------------------------------------------------------------------------------------

void VL_ModuleConnector::OnDestroyView() {
    isAwait_ = false;
    awaitCount_ = 0;
    if (!gameViewAbstractModules_) return;  // never initialised: nothing was bound
    // Handlers leave the bus before the modules are torn down, so no event reaches a module after
    // its OnDestroyView.
    removeEvent();
    for (size_t i = 0; i < gameViewAbstractModules_->size(); ++i)
        if (VL_AbstractModule* m = (*gameViewAbstractModules_)[i].Get()) m->OnDestroyView();
}

// ---- event handlers ------------------------------------------------------------------------------------

void VL_ModuleConnector::addEvent(int32_t code, const VL_EventCallback& action) { eventDict_[code].push_back(action); }

void VL_ModuleConnector::removeEvent() {
    if (eventDict_.empty()) return;
    VL_Controller* manager = viewManager();
    if (!manager) return;  // the controller and its bus are gone
    VL_UIEventManager* bus = manager->EventManager();
    // A stored copy equals the callback it came from, which lets the bus recognise it.
    for (const auto& [code, handlers] : eventDict_)
        for (const VL_EventCallback& handler : handlers) bus->UnBindEvent(code, handler);
}
