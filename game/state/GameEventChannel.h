#pragma once
// GameEventChannel<Args...>: one of GameEvent's multicast channels.
//
// A listener is an (object, method) pair and is known by that pair: removing with a freshly made pair for
// the same object and method removes the earlier registration (the last one, if it was added twice).
// Invoke calls the listeners synchronously in the order they were added. While it runs, a listener may
// remove itself or others: a removed listener is not called any more, every other one is called exactly
// once, and listeners added meanwhile are called from the next Invoke on.
//
// A listener on a scene object (a component, a game object, or any object with an owner passed in) is
// held by handle: once that object is destroyed the listener is skipped and dropped, so a raise never
// calls into a destroyed panel.
#include <cstring>

#include "engine/base/ListenerList.h"
#include "engine/base/Object.h"

template <class... Args>
class GameEventChannel {
public:
    // obj's own lifetime decides when the listener goes, when obj is a scene object or component.
    template <class T>
    void AddListener(T* obj, void (T::*method)(Args...)) {
        AddListener(obj, method, engine::OwnerOf(obj));
    }

    // For listeners that are not scene objects themselves but live as long as `owner` does (for example a
    // screen module on its view's object). A null owner means the caller removes the listener itself.
    template <class T>
    void AddListener(T* obj, void (T::*method)(Args...), const engine::Object* owner) {
        if (!obj || !method) return;
        Bound bound;
        bound.call = &Call<T>;
        bound.object = static_cast<const void*>(obj);
        std::memcpy(bound.method, &method, sizeof(method));
        list_.Add(bound, engine::ListenerKey::Of(static_cast<const void*>(obj), method), owner);
    }

    template <class T>
    void RemoveListener(T* obj, void (T::*method)(Args...)) {
        list_.RemoveLast(engine::ListenerKey::Of(static_cast<const void*>(obj), method));
    }

    void RemoveAllListeners() { list_.RemoveAll(); }

    // A listener that throws ends this raise; the channel stays usable and drops removed entries as usual.
    void Invoke(Args... args) { list_.Raise(args...); }

    // Live listeners; those whose object is gone no longer count.
    int listenerCount() const { return list_.count(); }
    // Entries held, removed ones not dropped yet included.
    size_t storedCount() const { return list_.storedCount(); }

private:
    // Plain data and a function pointer instead of a std::function: raising a channel every physics
    // step must not allocate.
    struct Bound {
        void (*call)(const Bound&, Args...) = nullptr;
        const void* object = nullptr;
        unsigned char method[engine::ListenerKey::kMethodBytes] = {};
        void operator()(Args... args) const { call(*this, args...); }
    };

    template <class T>
    static void Call(const Bound& b, Args... args) {
        void (T::*method)(Args...) = nullptr;
        std::memcpy(&method, b.method, sizeof(method));
        (static_cast<T*>(const_cast<void*>(b.object))->*method)(args...);
    }

    engine::ListenerList<Bound> list_;
};
