#pragma once
// A view configuration: which tables exist, where their templates come from, what is made in advance and
// what opens first. The controller calls these in the order documented on each.
#include <string>
#include <vector>

class VL_IViewInfo;

class VL_IViewConfig {
public:
    virtual ~VL_IViewConfig() = default;
    // The configuration is being installed: build the tables.
    virtual void OnInit() = 0;
    // The table to open right after installation; empty for none.
    virtual std::string GetDefaultViewTable() = 0;
    // Whether the configuration can supply the table (it may load on demand here).
    virtual bool ContainsKey(const std::string& viewTable) = 0;
    // Tables to make in advance, hidden.
    virtual std::vector<std::string> GetCacheTables() = 0;
    // An instance of the table is about to be made: its entry. Asked only for tables ContainsKey accepted.
    virtual VL_IViewInfo* OnAddView(const std::string& viewTable) = 0;
    // An instance of the table was destroyed through the close path (not by the controller's ClearAll).
    virtual void OnRemoveView(const std::string& viewTable) = 0;
    // The configuration is replaced, or the controller disposed.
    virtual void OnDispose() = 0;
};
