/*
 * Copies object trees in two passes and puts the result into the game. CopyStructure first builds
 * the objects and components and records each original with its copy in a RemapContext. CopyTree
 * then seals that map, copies the field values and redirects references through it. The
 * Instantiate overloads attach the copy to the parent or the active scene before activating it,
 * and give null for a null original. The map works in one order: the Add calls, then Seal, then
 * Find.
 */
#include "engine/core/Instantiate.h"

#include <algorithm>
#include <functional>

#include "engine/base/FrameArena.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/detail/TreeBuilding.h"

namespace engine {
namespace detail {
namespace {

using ComponentPairs = FrameList<std::pair<const Component*, Component*>>;

// Leaves field values alone, because a field may refer to an object that the recursion creates
// later. The pairs gathered here tell CopyTree which components to fill in.
std::unique_ptr<GameObject> CopyStructure(const GameObject* src, RemapContext& map, ComponentPairs& pairs) {
    const Transform* st = src->transform();
    // The copy gets the same kind of transform as the original, which the casts to RectTransform
    // below rely on.
    auto copy = std::make_unique<GameObject>(std::string(), st->isRect());
    detail::TreeBuilding::ShareName(*copy, *src);
    if (src->tag() != copy->tag()) copy->SetTag(src->tag());
    copy->SetActive(src->activeSelf());
    Transform* ct = copy->transform();
    if (st->isRect()) {
        auto* sr = static_cast<const RectTransform*>(st);
        auto* cr = static_cast<RectTransform*>(ct);
        cr->SetAnchors(sr->anchorMin(), sr->anchorMax());
        cr->SetPivot(sr->pivot());
        cr->SetSizeDelta(sr->sizeDelta());
        cr->SetAnchoredPosition(sr->anchoredPosition());
    }
    ct->SetLocalPosition(st->localPosition());
    ct->SetLocalRotation(st->localRotation());
    ct->SetLocalScale(st->localScale());
    map.Add(src, copy.get());

    // Both counts are known up front, so the lists need not regrow as they fill.
    detail::TreeBuilding::ReserveLists(*copy, src->components().size(), src->children().size());
    for (const auto& c : src->components()) {
        const TypeInfo& type = c->type();
        if (!type.createComponent) continue;
        std::unique_ptr<Component> fresh = type.createComponent();
        fresh->SetEnabled(c->enabled());
        Component* raw = copy->AddComponentInstance(std::move(fresh));
        map.Add(c.get(), raw);
        pairs.emplace_back(c.get(), raw);
    }
    for (const auto& child : src->children())
        detail::TreeBuilding::AttachChild(*copy, CopyStructure(child.get(), map, pairs));
    return copy;
}

}  // namespace

// `original` must not be null. The caller owns the returned root, which has no parent and is in no
// container yet.
std::unique_ptr<GameObject> CopyTree(const GameObject* original, RemapContext& map) {
    ComponentPairs pairs;
    auto copy = CopyStructure(original, map, pairs);
    // Find does a binary search, so the entries must be sorted after the last Add and before the
    // first remap.
    map.Seal();
    for (auto& [src, dst] : pairs) {
        const TypeInfo& type = src->type();
        for (const FieldInfo& f : type.fields) {
            const void* from = f.In(static_cast<const void*>(static_cast<const Component*>(src)));
            void* to = f.In(static_cast<void*>(dst));
            // The copy puts the original's value in place and remap then rewrites it there. In the
            // other order the copy would overwrite the redirected references.
            f.ops->copy(from, to);
            f.ops->remap(to, map);
        }
    }
    return copy;
}

// Matches by index: the component at index 2 of the original root gives the one at index 2 of the
// copy's root.
Component* MatchingComponent(const Component* original, GameObject* copyRoot, const GameObject* originalRoot) {
    if (original->gameObject() != originalRoot) return nullptr;
    const auto& comps = originalRoot->components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == original && i < copyRoot->components().size()) return copyRoot->components()[i].get();
    return nullptr;
}

}  // namespace detail

void RemapContext::Seal() {
    // std::less gives a total order even for pointers into unrelated allocations, which the plain
    // < operator does not promise. Find must use the same order.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return std::less<const Object*>()(a.original, b.original); });
}

Object* RemapContext::Find(const Object* original) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), original, [](const Entry& e, const Object* o) {
        return std::less<const Object*>()(e.original, o);
    });
    // lower_bound stops at the first entry not before `original`, which may be a different object,
    // hence the equality test. Null means the object is not part of the copied tree.
    return it != entries_.end() && it->original == original ? it->copy : nullptr;
}

namespace {
GameObject* Place(std::unique_ptr<GameObject> copy, Transform* parent) {
    // Taken before the move, which leaves `copy` empty.
    GameObject* raw = copy.get();
    if (parent)
        detail::TreeBuilding::AttachChild(*parent->gameObject(), std::move(copy));
    else
        Engine::Get().activeScene().AddRoot(std::move(copy));
    if (!raw->isTemplate()) detail::TreeBuilding::ActivateSorted(std::span<GameObject* const>(&raw, 1));
    return raw;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    RemapContext map;
    return Place(detail::CopyTree(original, map), parent);
}

GameObject* Instantiate(const Prefab& original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the template to copy is null");
        return nullptr;
    }
    return Instantiate(original.root(), parent);
}

GameObject* Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    RemapContext map;
    auto copy = detail::CopyTree(original, map);
    GameObject* raw = copy.get();
    if (parent)
        detail::TreeBuilding::AttachChild(*parent->gameObject(), std::move(copy));
    else
        Engine::Get().activeScene().AddRoot(std::move(copy));
    // The pose is set after attaching and before activation, so Awake and OnEnable already find
    // the object in its final place.
    raw->transform()->SetPositionAndRotation(position, rotation);
    if (!raw->isTemplate()) detail::TreeBuilding::ActivateSorted(std::span<GameObject* const>(&raw, 1));
    return raw;
}

GameObject* Instantiate(const Prefab& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    // An empty handle has a null root, which the overload above reports.
    return Instantiate(original.root(), position, rotation, parent);
}

}  // namespace engine
