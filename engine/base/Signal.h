#pragma once
// Signal<Args...>: an ordered list of listeners, called in the order they were added. Listeners are
// removed by identity: the id AddListener returned, or the (object, method) pair they were added with.
// A listener may add or remove listeners (itself included) while the signal is being invoked: removed ones
// are not called any more, added ones are called from the next invoke on. A listener whose object is a
// scene object or component goes with that object. See ListenerList.h.
#include <functional>

#include "engine/base/ListenerList.h"

namespace engine {

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    ListenerId AddListener(Fn fn) { return list_.Add(std::move(fn), ListenerKey::Unique()); }

    template <class T>
    ListenerId AddListener(T* object, void (T::*method)(Args...)) {
        return list_.Add([object, method](Args... a) { (object->*method)(a...); }, ListenerKey::Of(object, method),
                         OwnerOf(object));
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
    ListenerList<Fn> list_;
};

}  // namespace engine
