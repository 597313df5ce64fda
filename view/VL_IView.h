#pragma once
// The operations every view carries. VL_AbstractView declares the same operations itself; this interface
// is kept for code that wants to name them without the component base.
#include <vector>

#include "view/VL_ViewData.h"

class VL_IView {
public:
    virtual ~VL_IView() = default;
    virtual void OnInitView() = 0;
    virtual void OnOpenView(const std::vector<VL_ViewData>& values) = 0;
    virtual void OnCloseView() = 0;
    virtual void OnDestoryView() = 0;
    virtual void CloseView() = 0;
};
