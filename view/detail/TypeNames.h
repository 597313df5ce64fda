#pragma once
// How the framework names a C++ type in its messages, the same way everywhere:
//   - a type declared to the engine (ENGINE_COMPONENT) by its registered name ("Text", "BeginPanelModule");
//   - GameObject, Transform and RectTransform by their class names;
//   - any other type by its demangled C++ name ("int", "std::vector<int, std::allocator<int> >").
#include <concepts>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {
class GameObject;
class Transform;
class RectTransform;
}  // namespace engine

namespace vl::detail {

std::string Demangle(const std::type_info& type);

template <class T>
concept HasEngineTypeName = requires { { T::kTypeName } -> std::convertible_to<const char*>; };

template <class T>
std::string TypeName() {
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return "GameObject";
    else if constexpr (std::is_same_v<T, engine::Transform>)
        return "Transform";
    else if constexpr (std::is_same_v<T, engine::RectTransform>)
        return "RectTransform";
    else if constexpr (HasEngineTypeName<T>)
        return T::kTypeName;
    else
        return Demangle(typeid(T));
}

}  // namespace vl::detail
