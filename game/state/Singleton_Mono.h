#pragma once
// Singleton_Mono<T>: base of the scene singletons (GameManager, GameEvent, GameInfo, PlayerControl).
// T is the deriving class. The first instance to wake registers itself; a later one removes its whole
// scene object. Instance() never creates or searches: it is the registered T, or nullptr once that
// object has been destroyed (a scene load destroys it unless it was kept).
//
// Registration runs in Awake, and the singletons carry a negative execution order, so on a scene load
// every singleton has registered before any other component of the scene wakes and looks it up.
// Subclasses use Start and the later hooks; Awake is the registration and is not overridden.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Fields;
}

template <class T>
class Singleton_Mono : public engine::Component {
public:
    static constexpr int kExecutionOrder = -100;

    // Keeps the registered instance's object across scene loads.
    bool DontDestroy = false;

    static T* Instance() { return m_instance.Get(); }

    // Include in the subclass's Describe so data can set DontDestroy.
    static void DescribeSingleton(engine::Fields& f);

    void Awake() final {
        if (!m_instance) {
            m_instance = static_cast<T*>(this);
            if (DontDestroy) engine::DontDestroyOnLoad(gameObject());
            return;
        }
        // A newcomer: it goes without a word. Deactivating it first keeps every hook of its object from
        // running in the rest of this frame, before the removal at the frame's end.
        gameObject()->SetActive(false);
        engine::Destroy(gameObject());
    }

protected:
    Singleton_Mono() = default;

private:
    static inline engine::Ref<T> m_instance;
};

// Kept out of line so only the .cpp files with a Describe need engine/core/Describe.h.
template <class T>
void Singleton_Mono<T>::DescribeSingleton(engine::Fields& f) {
    f.Field("DontDestroy", &Singleton_Mono<T>::DontDestroy);
}
