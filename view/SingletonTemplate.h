#pragma once
// SingletonTemplate<T>: a scene component base whose Instance is any live T of the loaded scenes, or a new
// object named after T carrying a fresh T when there is none. The object it makes is not kept across scene
// loads. Declare T as `class T : public SingletonTemplate<T> { ENGINE_COMPONENT(T) ... };`.
#include <mutex>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectContainer.h"

template <class T>
class SingletonTemplate : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> lock(syncRoot());
        if (!instance().Get()) instance() = FindLive();
        if (!instance().Get()) {
            engine::GameObject* object = engine::GameObject::Create(ShortName());
            instance() = object->AddComponent<T>();
        }
        return instance().Get();
    }

private:
    static engine::Ref<T>& instance() {
        static engine::Ref<T> ref;
        return ref;
    }
    static std::recursive_mutex& syncRoot() {
        static std::recursive_mutex lock;  // a T made here may ask for Instance in its Awake
        return lock;
    }
    static std::string ShortName() {
        const std::string name = T::kTypeName;
        const size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
    static T* FindIn(const engine::GameObject* o) {
        if (!o->activeInHierarchy() || o->destroyPending()) return nullptr;
        if (T* t = o->GetComponent<T>()) return t;
        for (const auto& child : o->children())
            if (T* t = FindIn(child.get())) return t;
        return nullptr;
    }
    static T* FindLive() {
        engine::Engine& e = engine::Engine::Get();
        for (engine::ObjectContainer* c : {&e.activeScene(), &e.persistent()})
            for (const auto& root : c->roots())
                if (T* t = FindIn(root.get())) return t;
        return nullptr;
    }
};
