#pragma once
// The registry of component and data-asset types by name. A type is registered the first time
// TypeRegistry::Get<T>() runs; modules call it for their types from one Register...Types() function, so
// files can name them before any code has touched them.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Fields.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Component;
class Asset;

template <class T>
concept Describable = requires(Fields& f) { T::Describe(f); };
template <class T>
concept HasExecutionOrder = requires { { T::kExecutionOrder } -> std::convertible_to<int>; };

// Which per-frame hooks T overrides: &T::Update names Component::Update, with that type, unless T or a
// base between overrides it. A component class must declare ENGINE_COMPONENT (so GetType is its own),
// or the engine reads the hooks of the base it inherits GetType from.
template <class T>
constexpr uint8_t OverriddenHooks() {
    using Hook = void (Component::*)();
    uint8_t hooks = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) hooks |= kHookFixedUpdate;
    if (!std::is_same_v<decltype(&T::Update), Hook>) hooks |= kHookUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), Hook>) hooks |= kHookLateUpdate;
    return hooks;
}

class TypeRegistry {
public:
    template <class T>
    static const TypeInfo& Get();

    static const TypeInfo* Find(std::string_view name);
    static void Add(const TypeInfo* info);
};

template <class T>
const TypeInfo& TypeRegistry::Get() {
    static const TypeInfo* info = [] {
        auto* t = new TypeInfo();  // lives for the whole process, like the type itself
        t->name = T::kTypeName;
        if constexpr (HasExecutionOrder<T>) t->executionOrder = T::kExecutionOrder;
        if constexpr (std::is_base_of_v<Component, T>) {
            t->hooks = OverriddenHooks<T>();
            if constexpr (!std::is_abstract_v<T>) t->createComponent = [] { return std::unique_ptr<Component>(new T()); };
        } else if constexpr (std::is_base_of_v<Asset, T>) {
            if constexpr (!std::is_abstract_v<T>) t->createAsset = [] { return std::unique_ptr<Asset>(new T()); };
        }
        if constexpr (Describable<T>) {
            Fields f(t->fields, &t->methods);
            T::Describe(f);
        }
        Add(t);
        return t;
    }();
    return *info;
}

}  // namespace engine
