/*
 * Keeps two maps keyed by panel name: the template held, or nullptr, and the number of its
 * instances. OnAddView loads on demand and raises the count; OnRemoveView lowers it and drops the
 * template at zero, so the calls must come in pairs. OnInit has to run first, because OnAddView
 * refuses a name that has no entry.
 */
#include "game/ui/UIConfig.h"

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "game/ui/UIPanel.h"

void UIConfig::OnInit() {
    mViewInfoDict.clear();
    mViewReferenceCount.clear();
    for (const std::string& name : UIPanel::GetAllPanelTable()) {
        // The nullptr entry marks a known panel that is not loaded; an unknown one has no entry.
        mViewInfoDict[name] = nullptr;
        mViewReferenceCount[name] = 0;
    }
    if (OnComplete) OnComplete();
}

VL_IViewInfo* UIConfig::OnAddView(const std::string& viewTable) {
    auto it = mViewInfoDict.find(viewTable);
    if (it == mViewInfoDict.end()) return nullptr;
    if (!it->second) LoadView(viewTable);
    // Only an instance that can be made counts: a missing template was logged and makes none.
    if (!it->second) return nullptr;
    mViewReferenceCount[viewTable] += 1;
    // The config keeps ownership: the pointer dies when OnRemoveView brings the count to 0.
    return it->second.get();
}

void UIConfig::LoadView(const std::string& viewName) {
    auto& entry = mViewInfoDict[viewName];
    if (entry) return;
    const std::string path = AB_UIPath + "/" + viewName;
    engine::Prefab prefab = engine::Resources::Load(path);  // a missing file is logged there
    if (!prefab) return;
    auto info = std::make_unique<VL_ViewInfo>();
    info->View = std::move(prefab);
    // Checked before the entry is filled, so a rejected template leaves nullptr and the next
    // OnAddView tries again.
    if (!info->GetView()) {
        engine::Log::Error("[VelorinView] template has no view component on its root: " + path);
        return;
    }
    info->autoLoad = false;
    info->isOnce = true;
    info->Table = viewName;
    entry = std::move(info);
    mViewReferenceCount[viewName] = 0;
    // OnInit does not reset this: loading, releasing and loading again gives 2.
    loads_[viewName] += 1;
}

void UIConfig::OnRemoveView(const std::string& viewTable) {
    auto it = mViewReferenceCount.find(viewTable);
    if (it == mViewReferenceCount.end() || it->second <= 0) return;
    it->second -= 1;
    if (it->second == 0) {
        // Let go of the template; the next instance loads it again.
        if (auto entry = mViewInfoDict.find(viewTable); entry != mViewInfoDict.end()) entry->second.reset();
    }
}

int UIConfig::ReferenceCount(const std::string& viewTable) const {
    auto it = mViewReferenceCount.find(viewTable);
    return it == mViewReferenceCount.end() ? 0 : it->second;
}

bool UIConfig::IsLoaded(const std::string& viewTable) const {
    auto it = mViewInfoDict.find(viewTable);
    return it != mViewInfoDict.end() && it->second != nullptr;
}

int UIConfig::LoadCount(const std::string& viewTable) const {
    auto it = loads_.find(viewTable);
    return it == loads_.end() ? 0 : it->second;
}
