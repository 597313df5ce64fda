#pragma once
// Storage of "values of any type" for EventArg and VL_ViewData: a list of std::any in which an empty
// std::any is a stored none. String literals are kept as std::string and nullptr as none, so that a
// reader asks for the types it would naturally name.
//
// Scene objects and components are read as the caller names them: a stored X* or Ref<X> reads back as
// any class Y* (base, derived or interface) or Ref<Y> the object really is (a Button sent is read as a
// Component), and a Ref<X> as an X*. A Ref whose object is gone reads as none.
#include <any>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"

#include "view/ViewErrors.h"
#include "view/detail/TypeNames.h"

namespace vl::detail {

template <class T>
struct ObjectTarget {
    static constexpr bool kIs = false;
};
// Stored: a pointer to an engine object. Read: a pointer to any class the object may be (interfaces too).
template <class X>
    requires std::is_polymorphic_v<X>
struct ObjectTarget<X*> {
    static constexpr bool kIs = true;
    using Class = X;
    static X* Make(X* x) { return x; }
    static engine::Object* Read(X* const& v) {
        if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<X>>)
            return const_cast<std::remove_cv_t<X>*>(v);
        else
            return nullptr;
    }
};
template <class X>
    requires std::is_base_of_v<engine::Object, X>
struct ObjectTarget<engine::Ref<X>> {
    static constexpr bool kIs = true;
    using Class = X;
    static engine::Ref<X> Make(X* x) { return engine::Ref<X>(x); }
    static engine::Object* Read(const engine::Ref<X>& v) { return v.Get(); }
};

// How to reach the object inside a stored value, by the stored type; filled as values are stored.
using ObjectReader = engine::Object* (*)(const std::any&);
inline std::unordered_map<std::type_index, ObjectReader>& ObjectReaders() {
    static std::unordered_map<std::type_index, ObjectReader> readers;
    return readers;
}
template <class T>
constexpr bool IsStoredObject() {
    if constexpr (ObjectTarget<T>::kIs)
        return std::is_base_of_v<engine::Object, std::remove_cv_t<typename ObjectTarget<T>::Class>>;
    else
        return false;
}

template <class D>
void NoteObjectType() {
    if constexpr (IsStoredObject<D>()) {
        static const bool noted = [] {
            ObjectReaders().emplace(std::type_index(typeid(D)), [](const std::any& a) -> engine::Object* {
                return ObjectTarget<D>::Read(*std::any_cast<D>(&a));
            });
            return true;
        }();
        (void)noted;
    }
}

template <class V>
std::any ToAny(V&& value) {
    using D = std::decay_t<V>;
    NoteObjectType<D>();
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
    return std::vector<std::any>{ToAny(std::forward<V>(values))...};
}

// The value as a T: a stored none gives the empty T; another type is a VL_TypeMismatchError.
template <class T>
T AnyAs(const std::any& value, const char* owner, int index) {
    if (!value.has_value()) return T{};
    if (const T* v = std::any_cast<T>(&value)) return *v;
    if constexpr (ObjectTarget<T>::kIs) {
        const auto reader = ObjectReaders().find(std::type_index(value.type()));
        if (reader != ObjectReaders().end()) {
            engine::Object* object = reader->second(value);
            if (!object) return T{};
            using X = typename ObjectTarget<T>::Class;
            if (auto* x = dynamic_cast<X*>(object)) return ObjectTarget<T>::Make(x);
        }
    }
    throw VL_TypeMismatchError(std::string(owner) + " value " + std::to_string(index) + " is a " +
                               Demangle(value.type()) + ", not a " + TypeName<T>());
}

}  // namespace vl::detail
