#pragma once
// EventArg: the argument list of one UI event. Every handler of a send gets the same instance.
#include <any>
#include <vector>

#include "view/detail/AnyValues.h"

class EventArg {
public:
    EventArg() = default;
    // The values in order; a string literal is stored as std::string, nullptr as none.
    template <class... V>
        requires(sizeof...(V) > 0 && !(sizeof...(V) == 1 && (std::is_same_v<std::remove_cvref_t<V>, EventArg> && ...)))
    explicit EventArg(V&&... values) : values_(vl::detail::ToAnyList(std::forward<V>(values)...)) {}

    // The value at `index` as a T. Past the end, or a stored none: the empty T (nullptr, 0, ""). A negative
    // index throws std::out_of_range, a value of another type VL_TypeMismatchError.
    template <class T>
    T GetValue(int index = 0) const;

    int Count() const { return static_cast<int>(values_.size()); }

private:
    std::vector<std::any> values_;
};

template <class T>
T EventArg::GetValue(int index) const {
    if (index < 0) throw std::out_of_range("EventArg index " + std::to_string(index) + " is negative");
    if (index >= Count()) return T{};
    return vl::detail::AnyAs<T>(values_[static_cast<size_t>(index)], "EventArg", index);
}
