#pragma once
// VL_ModuleConnector: the view that hosts modules (VL_AbstractModule) on its own object. It gathers and
// sorts them by prioritylevel, binds their fields, buttons and event methods (VL_BindTable.h), and passes
// each view hook on to them in that order.
//
// Await and continue: a module calls Await() inside its OnOpenView or OnCloseView; the dispatch returns
// after that module, and the returned action (or Continue) resumes the phase paused at that moment with the
// next module. A close paused this way keeps the view shown until it is continued; a new opening or close of
// the view restarts its own phase at the first module.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <typeinfo>
#include <vector>

#include "engine/base/Ref.h"
#include "view/VL_AbstractModule.h"
#include "view/VL_AbstractView.h"
#include "view/VL_EventCallback.h"
#include "view/VL_ViewData.h"

namespace vl::detail {
struct FieldEntry;
struct MethodEntry;
}  // namespace vl::detail

class VL_ModuleConnector : public VL_AbstractView {
    ENGINE_COMPONENT(VL_ModuleConnector)
public:
    enum class RunType : int32_t { OnInit = 0, OnOpen = 1, OnClose = 2 };

    // Pauses the dispatch in progress after the calling module; run the action to resume.
    std::function<void()> Await();
    // Resumes the paused phase; nothing when nothing is paused.
    void Continue();

    // The first module whose class is exactly T (subclasses do not match), or nullptr.
    template <class T>
    T* GetViewModule() const;
    // Every module whose class is exactly T, in module order.
    template <class T>
    std::vector<T*> GetViewModuleList() const;

    RunType AwaitType() const { return awaitType_; }
    int32_t AwaitCount() const { return awaitCount_; }
    bool IsAwait() const { return isAwait_; }
    // The parameters of the latest opening, by code.
    const VL_ViewParams& Values() const { return values_; }

protected:
    void OnInitView() override;
    void OnOpenView(const std::vector<VL_ViewData>& values) override;
    void OnCloseView() override;
    void OnDestroyView() override;
    bool _closeHook() override { return false; }

private:
    void OnOpenModel();
    void _initUIPath(VL_AbstractModule& uiModule);
    void BindField(VL_AbstractModule& uiModule, const vl::detail::FieldEntry& field);
    void _initUIEvent(VL_AbstractModule& uiModule, const std::vector<vl::detail::MethodEntry>& mMethods);
    void _initUIButton(VL_AbstractModule& uiModule, const std::vector<vl::detail::MethodEntry>& mMethods);
    void addEvent(int32_t code, const VL_EventCallback& action);
    void removeEvent();

    std::optional<std::vector<engine::Ref<VL_AbstractModule>>> gameViewAbstractModules_;
    std::map<int32_t, std::vector<VL_EventCallback>> eventDict_;
    RunType awaitType_ = RunType::OnInit;
    int32_t awaitCount_ = 0;
    bool isAwait_ = false;
    VL_ViewParams values_;
};

template <class T>
T* VL_ModuleConnector::GetViewModule() const {
    if (!gameViewAbstractModules_) return nullptr;
    for (const auto& ref : *gameViewAbstractModules_)
        if (VL_AbstractModule* m = ref.Get(); m && typeid(*m) == typeid(T)) return static_cast<T*>(m);
    return nullptr;
}

template <class T>
std::vector<T*> VL_ModuleConnector::GetViewModuleList() const {
    std::vector<T*> out;
    if (!gameViewAbstractModules_) return out;
    for (const auto& ref : *gameViewAbstractModules_)
        if (VL_AbstractModule* m = ref.Get(); m && typeid(*m) == typeid(T)) out.push_back(static_cast<T*>(m));
    return out;
}
