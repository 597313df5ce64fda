#pragma once
// Signal<Args...>: an ordered list of listeners, called in the order they were added. Listeners are
// removed by identity: the id AddListener returned, or the (object, method) pair they were added with.
// A listener may add or remove listeners (itself included) while the signal is being invoked: removed ones
// are not called any more, added ones are called from the next invoke on. A listener whose object is a
// scene object or component goes with that object. See ListenerList.h.
#include <cstring>
#include <functional>

#include "engine/base/ListenerList.h"

namespace engine {

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    ListenerId AddListener(Fn fn) {
        Slot slot;
        slot.call = &CallFunction;
        slot.fn = std::move(fn);
        return list_.Add(std::move(slot), ListenerKey::Unique());
    }

    template <class T>
    ListenerId AddListener(T* object, void (T::*method)(Args...)) {
        Slot slot;
        slot.call = &CallMethod<T>;
        slot.object = object;
        std::memcpy(slot.method, &method, sizeof(method));
        return list_.Add(std::move(slot), ListenerKey::Of(object, method), OwnerOf(object));
    }
    template <class T>
    void RemoveListener(T* object, void (T::*method)(Args...)) {
        list_.RemoveFirst(ListenerKey::Of(object, method));
    }
    void RemoveListener(ListenerId id) { list_.Remove(id); }
    void RemoveAllListeners() { list_.RemoveAll(); }

    // A listener may throw (the hook that raised the signal catches it); the list stays consistent.
    void Invoke(Args... args) { list_.Raise(args...); }

    int listenerCount() const { return list_.count(); }

private:
    // A method listener is plain data and a function pointer, so adding one (a panel shown again and
    // again) allocates nothing; a function object is kept in `fn`.
    struct Slot {
        void (*call)(Slot&, Args...) = nullptr;
        void* object = nullptr;
        unsigned char method[ListenerKey::kMethodBytes] = {};
        Fn fn;
        void operator()(Args... args) { call(*this, args...); }
    };

    static void CallFunction(Slot& slot, Args... args) { slot.fn(args...); }
    template <class T>
    static void CallMethod(Slot& slot, Args... args) {
        void (T::*method)(Args...) = nullptr;
        std::memcpy(&method, slot.method, sizeof(method));
        (static_cast<T*>(slot.object)->*method)(args...);
    }

    ListenerList<Slot> list_;
};

}  // namespace engine
