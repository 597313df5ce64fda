#pragma once
// Storage of "values of any type" for EventArg and VL_ViewData: a list of std::any in which an empty
// std::any is a stored none. String literals are kept as std::string and nullptr as none, so that a
// reader asks for the types it would naturally name.
#include <any>
#include <string>
#include <type_traits>
#include <vector>

#include "view/ViewErrors.h"
#include "view/detail/TypeNames.h"

namespace vl::detail {

template <class V>
std::any ToAny(V&& value) {
    using D = std::decay_t<V>;
    if constexpr (std::is_same_v<D, std::nullptr_t>)
        return std::any();
    else if constexpr (std::is_array_v<std::remove_reference_t<V>>)
        return std::any(std::string(value));
    else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
        return value ? std::any(std::string(value)) : std::any();
    else if constexpr (std::is_same_v<D, std::any>)
        return std::any(std::forward<V>(value));
    else
        return std::any(D(std::forward<V>(value)));
}

template <class... V>
std::vector<std::any> ToAnyList(V&&... values) {
    std::vector<std::any> out;
    out.reserve(sizeof...(V));
    (out.push_back(ToAny(std::forward<V>(values))), ...);
    return out;
}

// The value as a T: a stored none gives the empty T; another type is a VL_TypeMismatchError.
template <class T>
T AnyAs(const std::any& value, const char* owner, int index) {
    if (!value.has_value()) return T{};
    if (const T* v = std::any_cast<T>(&value)) return *v;
    throw VL_TypeMismatchError(std::string(owner) + " value " + std::to_string(index) + " is a " +
                               Demangle(value.type()) + ", not a " + TypeName<T>());
}

}  // namespace vl::detail
