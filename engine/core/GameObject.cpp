/*
 * Keeps a tree of owned objects in which each node's effective active state is derived from its
 * own flag, its pending destruction and its parent, or its container for a root. Changes to the
 * tree go through detach and attach steps that keep the ownership lists, the back pointers and the
 * transforms' sibling chain in agreement; activation is re-derived after that. RefreshActivation
 * and SetHierarchyActive call each other down the tree and let the engine run the hooks on the
 * way, while ActivateSorted handles a whole batch by marking everything first and running hooks
 * afterwards. Destruction here is just a mark and an entry in the engine's queue.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectContainer.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

GameObject::GameObject(std::string name, bool rectTransform) {
    SetName(std::move(name));
    if (rectTransform)
        transform_ = std::make_unique<RectTransform>(this);
    else
        transform_ = std::make_unique<Transform>(this);
}

void GameObject::SetName(std::string name) {
    // The capacity of an empty string is what fits without a heap allocation. Where that is 15, a
    // 15-character name stays in name_ and a 16-character one goes to longName_.
    if (name.size() <= std::string().capacity()) {
        name_ = std::move(name);
        // name() prefers longName_ whenever it is set, so a leftover long name would hide the new
        // short one.
        longName_.reset();
    } else {
        longName_ = std::make_shared<const std::string>(std::move(name));
        name_.clear();
    }
}

GameObject::~GameObject() {
    // Children first, then components, so nothing outlives what it belongs to.
    transform_->firstChild_ = nullptr;
    // The transforms' chain holds plain pointers into the children, so its head is cleared before
    // they are freed.
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent, bool rectTransform) {
    auto object = std::make_unique<GameObject>(std::move(name), rectTransform);
    GameObject* raw = object.get();
    if (parent)
        parent->AttachChild(std::move(object));
    else
        Engine::Get().activeScene().AddRoot(std::move(object));
    // Must follow the attachment, because activation is read from the parent or the container.
    // Under an inactive parent the new object stays inactive and no hook runs.
    raw->RefreshActivation();
    return raw;
}

namespace {
GameObject* FindByName(const GameObject* o, std::string_view name) {
    // Nothing below an inactive object can be active, so the whole subtree is skipped.
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name() == name) return const_cast<GameObject*>(o);
    for (const auto& c : o->children())
        if (GameObject* f = FindByName(c.get(), name)) return f;
    return nullptr;
}

void CollectTagged(const GameObject* o, std::string_view tag, std::vector<GameObject*>& out) {
    if (!o->activeInHierarchy()) return;
    if (o->CompareTag(tag)) out.push_back(const_cast<GameObject*>(o));
    for (const auto& c : o->children()) CollectTagged(c.get(), tag, out);
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    Engine& e = Engine::Get();
    // The active scene is searched before the persistent objects, so its match wins when both hold
    // the name.
    for (ObjectContainer* c : {&e.activeScene(), &e.persistent()})
        for (const auto& root : c->roots())
            if (GameObject* f = FindByName(root.get(), name)) return f;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine& e = Engine::Get();
    for (ObjectContainer* c : {&e.activeScene(), &e.persistent()})
        for (const auto& root : c->roots()) CollectTagged(root.get(), tag, out);
    return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Unlike Find, this ignores the active state, so inactive descendants are found too. An empty path
// returns the object itself, and empty parts are skipped: "Body//Arm" works like "Body/Arm".
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name() == part) {
                // The first child with the name is taken and the search never backs up: with two
                // children called "Body" of which just the second has an "Arm", "Body/Arm" gives
                // nullptr.
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

ObjectContainer* GameObject::container() const {
    // container_ is set on roots alone, so the answer has to come from the top of the tree.
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->container_;
}

bool GameObject::isTemplate() const {
    ObjectContainer* c = container();
    // A tree that sits in no container counts as a template as well.
    return !c || !c->isLive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActivation();
}

// Compares the derived state with the stored one and acts on a difference only, so repeated calls
// run no hook twice and the walk stops at subtrees whose state stays the same.
void GameObject::RefreshActivation() {
    bool should = activeSelf_ && !destroyPending_;
    if (should) {
        if (parent_)
            should = parent_->activeInHierarchy_;
        else
            should = container_ && container_->isLive();
    }
    if (should != activeInHierarchy_) SetHierarchyActive(should);
}

void GameObject::SetHierarchyActive(bool active) {
    // Set before any hook runs, so hooks see the new state and children derive theirs from it. If
    // a hook deactivates this object again, the nested call flips the flag back and the activation
    // loop below ends early.
    activeInHierarchy_ = active;
    Engine* engine = Engine::TryGet();
    if (active) {
        // Index loop: Awake may add components to this object.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_ && engine; ++i) {
            Component* c = components_[i].get();
            engine->WakeComponent(c);
            engine->EnableComponent(c);
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (engine) {
                engine->ComponentDeactivated(c);  // its routines stop
                engine->DisableComponent(c);
            }
        }
    }
    // Children follow in order; a hook above may have changed the list, so index again each time.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivation();
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.createComponent) {
        Log::Error("Cannot add component of type " + type.name + ": it is abstract or not a component", this);
        return nullptr;
    }
    return AddComponentInstance(type.createComponent());
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    // The component is in the list, with its object set, before Awake and OnEnable run, so those
    // hooks can already look it up. On an inactive object both wait until it is activated.
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        Engine& engine = Engine::Get();
        engine.WakeComponent(raw);
        engine.EnableComponent(raw);
    }
    return raw;
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

// Hands ownership to the caller and runs no hook; the component lives on until the caller drops
// the result. Gives nullptr if this object does not hold it.
std::unique_ptr<Component> GameObject::RemoveComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& p) { return p.get() == component; });
    if (it == components_.end()) return nullptr;
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    return owned;
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
        // Unlinking reads the child and its left neighbour from the list, so it has to happen
        // before the pointer is moved out and the entry erased.
        parent_->UnlinkChildAt(static_cast<size_t>(it - siblings.begin()));
        std::unique_ptr<GameObject> self = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        transform_->parent_ = nullptr;
        return self;
    }
    if (container_) return container_->RemoveRoot(this);
    return nullptr;
}

// The transforms' chain of children follows the list: a child's neighbours there are its neighbours in it.
void GameObject::LinkChildAt(size_t i) {
    Transform* t = children_[i]->transform_.get();
    // Expects the child to be in the list already. Inserting X between A and B gives [A, X, B]:
    // X's next becomes B and A's next becomes X. At index 0 the parent's firstChild_ takes the
    // place of the left neighbour's link.
    t->nextSibling_ = i + 1 < children_.size() ? children_[i + 1]->transform_.get() : nullptr;
    (i > 0 ? children_[i - 1]->transform_->nextSibling_ : transform_->firstChild_) = t;
}

void GameObject::UnlinkChildAt(size_t i) {
    Transform* t = children_[i]->transform_.get();
    (i > 0 ? children_[i - 1]->transform_->nextSibling_ : transform_->firstChild_) = t->nextSibling_;
    t->nextSibling_ = nullptr;
}

// Does not re-derive activation; Create and SetParent do so once the object is in place.
void GameObject::AttachChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    child->transform_->parent_ = transform_.get();
    child->container_ = nullptr;
    GameObject* raw = child.get();
    // A negative index, the default, or one past the end means append.
    if (index < 0 || index > childCount()) index = childCount();
    children_.insert(children_.begin() + index, std::move(child));
    LinkChildAt(static_cast<size_t>(index));
    raw->transform_->OnParentChanged();
    raw->transform_->MarkDirty();
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_ && (newParent || container_)) return;
    // IsChildOf is true for the object itself too, so this also refuses making an object its own
    // parent; either case would close a loop in the tree.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("Cannot parent an object under its own descendant", this);
        return;
    }
    // World placement and container both depend on the current ancestors, so they are read before
    // the detach.
    const glm::vec3 worldPos = transform_->position();
    const glm::quat worldRot = transform_->rotation();
    const glm::vec3 worldScale = transform_->lossyScale();
    ObjectContainer* oldContainer = container();

    std::unique_ptr<GameObject> self = DetachFromOwner();
    if (!self) return;
    if (newParent) {
        newParent->AttachChild(std::move(self));
    } else {
        // An object that becomes a root stays in the container its old tree belonged to, with the
        // active scene as the fallback.
        ObjectContainer* target = oldContainer ? oldContainer : &Engine::Get().activeScene();
        target->AddRoot(std::move(self));
    }
    transform_->OnParentChanged();
    if (keepWorld) {
        transform_->SetPosition(worldPos);
        transform_->SetRotation(worldRot);
        const glm::vec3 parentScale = parent_ ? parent_->transform_->lossyScale() : glm::vec3(1.0f);
        glm::vec3 s = worldScale;
        // Turns the world scale back into a local one per axis: world 6 under a parent scale of 2
        // gives 3. Where the parent's scale is 0 the world value is kept, which avoids dividing by
        // zero.
        for (int i = 0; i < 3; ++i) s[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        transform_->SetLocalScale(s);
    } else {
        transform_->MarkDirty();
    }
    // Comes last, so hooks that run because of the move see the final parent and placement.
    RefreshActivation();
}

int GameObject::siblingIndex() const {
    if (parent_) {
        const auto& s = parent_->children_;
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].get() == this) return static_cast<int>(i);
        return -1;
    }
    return container_ ? container_->IndexOf(this) : 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (parent_) {
        auto& s = parent_->children_;
        const int cur = siblingIndex();
        // Out-of-range values land on the nearest end: with three children, 7 becomes 2.
        index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
        if (cur == index) return;
        parent_->UnlinkChildAt(static_cast<size_t>(cur));
        auto self = std::move(s[static_cast<size_t>(cur)]);
        s.erase(s.begin() + cur);
        // The index means the final position, counted after the removal: moving A to 2 in [A, B,
        // C] first leaves [B, C], then inserting at 2 gives [B, C, A].
        s.insert(s.begin() + index, std::move(self));
        parent_->LinkChildAt(static_cast<size_t>(index));
    } else if (container_) {
        container_->MoveRoot(this, index);
    }
}

void Destroy(GameObject* object) {
    if (!object || object->destroyPending()) return;
    if (object->isTemplate()) {
        Log::Error("Destroying a template object is not allowed: " + object->name(), object);
        return;
    }
    // Marked before queueing, so a second Destroy on the same object returns early and does not
    // queue it twice.
    object->MarkDestroyPending();
    Engine::Get().QueueDestroy(object);
}

void Destroy(Component* component) {
    if (!component || component->engineState().destroyPending) return;
    if (!component->gameObject() || component->gameObject()->isTemplate()) {
        Log::Error("Destroying a component of a template object is not allowed: " + component->typeName(), component);
        return;
    }
    component->engineState().destroyPending = true;
    Engine::Get().QueueDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Called on a child, this moves the whole tree it belongs to. If that tree is not in the
    // active scene, nothing happens.
    GameObject* root = object->root();
    Engine& e = Engine::Get();
    if (root->container() != &e.activeScene()) return;
    auto owned = e.activeScene().RemoveRoot(root);
    e.persistent().AddRoot(std::move(owned));
}

}  // namespace engine

namespace engine {

void GameObject::MarkActiveForSortedActivation(FrameList<Component*>& out) {
    bool should = activeSelf_ && !destroyPending_;
    if (should) should = parent_ ? parent_->activeInHierarchy_ : (container_ && container_->isLive());
    if (!should || activeInHierarchy_) return;
    // Set before descending, because each child reads its parent's flag. The list therefore comes
    // out in hierarchy order, parents ahead of their children.
    activeInHierarchy_ = true;
    for (auto& c : components_) out.push_back(c.get());
    for (auto& child : children_) child->MarkActiveForSortedActivation(out);
}

void GameObject::ActivateSorted(std::span<GameObject* const> roots) {
    FrameList<Component*> order;
    // The flags of every tree in the batch are set before the first hook, so an Awake already sees
    // the other objects as active.
    for (GameObject* r : roots) r->MarkActiveForSortedActivation(order);
    // Hooks may destroy or deactivate objects of the batch; hold handles and check before each call.
    struct Pending {
        int executionOrder;
        uint32_t position;  // in hierarchy order: ties keep it
        Ref<Component> ref;
    };
    FrameList<Pending> pending;
    pending.reserve(order.size());
    for (Component* c : order)
        pending.push_back({c->type().executionOrder, static_cast<uint32_t>(pending.size()), Ref<Component>(c)});
    // std::sort does not keep the order of equal elements, hence the position as tie-break.
    // Execution orders 0, -10, 0 at positions 0, 1, 2 run as 1, 0, 2.
    std::sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        return a.executionOrder != b.executionOrder ? a.executionOrder < b.executionOrder : a.position < b.position;
    });
    Engine& engine = Engine::Get();
    for (const Pending& p : pending) {
        Component* c = p.ref.Get();
        if (!c) continue;
        // An earlier hook may have switched this object off since it was marked; its components
        // are then left alone.
        if (!c->gameObject()->activeInHierarchy_) continue;
        engine.WakeComponent(c);
        engine.EnableComponent(c);
    }
}

}  // namespace engine
