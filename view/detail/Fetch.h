#pragma once
// Taking a member's value from a node: the object itself, its transform, a component of a type, or the
// first component implementing an interface (an abstract class). Any other type cannot be fetched: that is
// logged and nothing comes back.
#include <string>
#include <type_traits>

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "view/detail/TypeNames.h"

namespace vl::detail {

void LogUnsupportedType(const std::string& shortName);

template <class E>
constexpr bool kFetchable = std::is_same_v<E, engine::GameObject> || std::is_base_of_v<engine::Transform, E> ||
                            std::is_base_of_v<engine::Component, E> ||
                            (std::is_class_v<E> && std::is_abstract_v<E>);

// The value of type E on `node`, or nullptr.
template <class E>
E* Fetch(engine::GameObject* node) {
    if constexpr (std::is_same_v<E, engine::GameObject>) {
        return node;
    } else if constexpr (std::is_same_v<E, engine::Transform>) {
        return node->transform();
    } else if constexpr (std::is_same_v<E, engine::RectTransform>) {
        engine::Transform* t = node->transform();
        return t->isRect() ? static_cast<engine::RectTransform*>(t) : nullptr;
    } else if constexpr (std::is_base_of_v<engine::Component, E>) {
        return node->GetComponent<E>();
    } else if constexpr (kFetchable<E>) {
        for (const auto& c : node->components())
            if (E* e = dynamic_cast<E*>(c.get())) return e;
        return nullptr;
    } else {
        LogUnsupportedType(TypeName<E>());
        return nullptr;
    }
}

// What a field of type M holds: Ref<E> and E* hold an E; any other type is its own (unfetchable) target.
template <class M>
struct FieldTarget {
    using type = M;
    static void Store(M&, type*) {}
};
template <class E>
    requires std::is_base_of_v<engine::Object, E>
struct FieldTarget<engine::Ref<E>> {
    using type = E;
    static void Store(engine::Ref<E>& field, E* value) { field = value; }
};
template <class E>
struct FieldTarget<E*> {
    using type = E;
    static void Store(E*& field, E* value) { field = value; }
};

// A growable list that is generic in its element type: std::vector<T>, or a class template derived from it.
template <class E, class A>
E VectorElement(const std::vector<E, A>*);

template <class M>
struct IsTypeTemplateSpecialization : std::false_type {};
template <template <class...> class L, class... A>
struct IsTypeTemplateSpecialization<L<A...>> : std::true_type {};

template <class M>
concept GenericList = IsTypeTemplateSpecialization<M>::value && std::is_default_constructible_v<M> &&
                      requires(const M* m) { VectorElement(m); };

template <GenericList M>
using ListElement = decltype(VectorElement(static_cast<const M*>(nullptr)));

}  // namespace vl::detail
