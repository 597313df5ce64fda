#pragma once
// GameObject: a named node of the scene with a tag, an own active flag, exactly one transform
// (Transform, or RectTransform for UI), ordered components and ordered children it owns.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/FrameArena.h"
#include "engine/base/List.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"

namespace engine {

class Component;
class Transform;
class ObjectContainer;
struct TypeInfo;
namespace detail {
struct TreeBuilding;
}

class GameObject final : public Object {
public:
    // Pooled lists: a copy of a template gets its own lists without asking the heap.
    using ComponentList = List<std::unique_ptr<Component>>;
    using ChildList = List<std::unique_ptr<GameObject>>;

    // Makes an active object under `parent`, or as a root of the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr, bool rectTransform = false);
    // Finds an active object by name among the loaded scenes' objects (depth-first, roots in order).
    static GameObject* Find(std::string_view name);
    // All active objects with this tag.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    static GameObject* FindWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const override { return longName_ ? *longName_ : name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_.get(); }
    GameObject* parent() const { return parent_; }
    const ChildList& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    // A descendant by "/"-separated path of names ("Body/Arm"); nullptr when absent.
    GameObject* FindChild(std::string_view path) const;
    GameObject* root();
    bool IsChildOf(const GameObject* ancestor) const;  // true for itself too
    bool isTemplate() const;  // part of an inert template: no hook ever runs on it
    ObjectContainer* container() const;

    // Components. AddComponent on an active object runs Awake and OnEnable inside the call.
    template <class T>
    T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    Component* AddComponentInstance(std::unique_ptr<Component> component);
    const ComponentList& components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Calls visit(T&) for each T on this object and below, in the order GetComponentsInChildren lists
    // them, gathering nothing. The visit must not add or remove objects or components of the tree.
    template <class T, class Visit>
    void ForEachComponentInChildren(Visit&& visit, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponentByTypeName(std::string_view typeName) const;

    // Moves this object under `newParent` (nullptr: a root of its current scene), keeping its world
    // placement unless told not to. Activation hooks run if that changes whether it is active.
    void SetParent(GameObject* newParent, bool keepWorld = true);
    int siblingIndex() const;
    void SetSiblingIndex(int index);

    // Destroy was called; the object goes at the end of the frame and answers as alive until then.
    bool destroyPending() const { return destroyPending_; }
    explicit GameObject(std::string name, bool rectTransform = false);

private:
    // Engine bookkeeping: the engine, containers, scene files and copies build and tear down trees.
    friend class Engine;
    friend class ObjectContainer;
    friend struct detail::TreeBuilding;
    friend void Destroy(GameObject* object);

    void MarkDestroyPending() { destroyPending_ = true; }
    void SetContainer(ObjectContainer* c) { container_ = c; }
    std::unique_ptr<GameObject> DetachFromOwner();
    void AttachChild(std::unique_ptr<GameObject> child, int index = -1);
    // Keep the transforms' chain of children in step with children_ around a change at index i.
    void LinkChildAt(size_t i);
    void UnlinkChildAt(size_t i);
    std::unique_ptr<Component> RemoveComponent(Component* component);
    // Re-derives activeInHierarchy for the subtree and runs the hooks of every change.
    void RefreshActivation();
    // Activates trees that just became live (a scene load, a copy): Awake and OnEnable of all their
    // components run sorted by the types' execution order, then by hierarchy.
    static void ActivateSorted(std::span<GameObject* const> roots);

    void SetHierarchyActive(bool active);
    void MarkActiveForSortedActivation(FrameList<Component*>& out);

    // A name that fits in the string itself lives in name_; a longer one is held shared and immutable,
    // so copies of a template share it instead of each allocating its own.
    std::string name_;
    std::shared_ptr<const std::string> longName_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    std::unique_ptr<Transform> transform_;
    ComponentList components_;
    ChildList children_;
    GameObject* parent_ = nullptr;
    ObjectContainer* container_ = nullptr;  // set on roots only
};

// Marks an object (and its subtree) or a component for removal at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

#include "engine/core/detail/ComponentTemplates.h"
