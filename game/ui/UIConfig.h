#pragma once
// UIConfig: the game's view configuration. It knows the panels of UIPanel by name, loads a panel's
// template ("UIPrefabs/<name>") when an instance is first needed, and lets go of it when the panel's last
// instance was destroyed. Every panel is a once-view and nothing is made in advance or opened at install.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "view/VL_IViewConfig.h"
#include "view/VL_ViewInfo.h"

class UIConfig : public VL_IViewConfig {
public:
    static inline const std::string AB_UIPath = "UIPrefabs";

    void OnInit() override;
    std::string GetDefaultViewTable() override { return {}; }
    bool ContainsKey(const std::string& viewTable) override { return mViewInfoDict.contains(viewTable); }
    std::vector<std::string> GetCacheTables() override { return {}; }
    VL_IViewInfo* OnAddView(const std::string& viewTable) override;
    void OnRemoveView(const std::string& viewTable) override;
    void OnDispose() override { mViewInfoDict.clear(); }

    // Instances made through OnAddView and not yet removed; 0 for an unknown panel.
    int ReferenceCount(const std::string& viewTable) const;
    // Whether the panel's template is held now.
    bool IsLoaded(const std::string& viewTable) const;
    // How many times the panel's template was taken from the resources.
    int LoadCount(const std::string& viewTable) const;

    std::function<void()> OnComplete;  // run at the end of OnInit when set

private:
    void LoadView(const std::string& viewName);

    std::map<std::string, std::unique_ptr<VL_ViewInfo>> mViewInfoDict;  // nullptr while not held
    std::map<std::string, int32_t> mViewReferenceCount;
    std::map<std::string, int> loads_;
};
