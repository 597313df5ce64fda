#pragma once
// VL_ViewData: one named parameter given to a view when it is opened. The connector maps the opener's list
// by `code`, and its modules find each item there in OnOpenView.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "view/detail/AnyValues.h"

class VL_ViewData {
public:
    VL_ViewData() = default;
    // A string literal is stored as std::string, nullptr as none.
    template <class... V>
    explicit VL_ViewData(std::string code, V&&... values)
        : code(std::move(code)), values(vl::detail::ToAnyList(std::forward<V>(values)...)) {}

    // The value at `index` as a T; a stored none gives the empty T. An index outside the list throws
    // std::out_of_range, a value of another type VL_TypeMismatchError.
    template <class T>
    T GetValue(int index = 0) const {
        return vl::detail::AnyAs<T>(GetValue(index), "VL_ViewData", index);
    }
    // The value at `index` untyped; an index outside the list throws std::out_of_range.
    const std::any& GetValue(int index = 0) const;

    std::string code;
    std::vector<std::any> values;
};

// The parameters of one opening, by code, as modules receive them.
using VL_ViewParams = std::map<std::string, VL_ViewData>;
