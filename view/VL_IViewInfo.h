#pragma once
// One entry of a view configuration: the table, the template to copy and its flags.
#include <string>

class VL_AbstractView;

class VL_IViewInfo {
public:
    virtual ~VL_IViewInfo() = default;
    virtual std::string GetTable() const = 0;
    // Instances of this entry are destroyed, not hidden, when they close.
    virtual bool IsOnce() const = 0;
    // The entry is to be made in advance (configurations read it to build their cache list).
    virtual bool IsCache() const = 0;
    // The view component on the root of the template; nullptr when the entry has none.
    virtual VL_AbstractView* GetView() const = 0;
};
