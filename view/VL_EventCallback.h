#pragma once
// VL_EventCallback: a UI event handler with an identity, so that the bus can refuse a duplicate and remove
// "the same" handler later. Two callbacks are equal when they call the same method on the same receiver,
// or when one is a copy of the other; every callback made from a plain function object is new. A handler
// whose receiver is a scene object or component goes with it (see engine/base/ListenerList.h).
#include <functional>

#include "engine/base/ListenerList.h"
#include "view/EventArg.h"

class VL_EventCallback {
public:
    using Fn = std::function<void(const EventArg&)>;

    VL_EventCallback(Fn fn)  // NOLINT: implicit, so a lambda can be passed where a callback is asked for
        : fn_(std::move(fn)), key_(engine::ListenerKey::Unique()) {}

    template <class T>
    VL_EventCallback(T* receiver, void (T::*method)(const EventArg&))
        : fn_([receiver, method](const EventArg& a) { (receiver->*method)(a); }),
          key_(engine::ListenerKey::Of(static_cast<const void*>(receiver), method)),
          owner_(engine::OwnerOf(receiver)) {}

    template <class T>
    VL_EventCallback(const T* receiver, void (T::*method)(const EventArg&) const)
        : fn_([receiver, method](const EventArg& a) { (receiver->*method)(a); }),
          key_(engine::ListenerKey::Of(static_cast<const void*>(receiver), method)),
          owner_(engine::OwnerOf(receiver)) {}

    void operator()(const EventArg& arg) const { fn_(arg); }
    bool operator==(const VL_EventCallback& other) const { return key_ == other.key_; }

    const Fn& fn() const { return fn_; }
    const engine::ListenerKey& key() const { return key_; }
    const engine::Object* owner() const { return owner_; }

private:
    Fn fn_;
    engine::ListenerKey key_;
    const engine::Object* owner_ = nullptr;  // only read while the callback is being bound
};
