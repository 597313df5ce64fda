#pragma once
// VL_EventCallback: a UI event handler with an identity, so that the bus can refuse a duplicate and remove
// "the same" handler later. Two callbacks are equal when they call the same method on the same receiver,
// or when one is a copy of the other; every callback made from a plain function object is new.
#include <cstdint>
#include <cstring>
#include <functional>

#include "view/EventArg.h"

class VL_EventCallback {
public:
    using Fn = std::function<void(const EventArg&)>;

    VL_EventCallback(Fn fn);  // NOLINT: implicit, so a lambda can be passed where a callback is asked for

    template <class T>
    VL_EventCallback(T* receiver, void (T::*method)(const EventArg&))
        : fn_([receiver, method](const EventArg& a) { (receiver->*method)(a); }), receiver_(receiver) {
        static_assert(sizeof(method) <= sizeof(method_), "member function pointer too large");
        std::memcpy(method_, &method, sizeof(method));
        methodSize_ = sizeof(method);
    }

    template <class T>
    VL_EventCallback(const T* receiver, void (T::*method)(const EventArg&) const)
        : fn_([receiver, method](const EventArg& a) { (receiver->*method)(a); }), receiver_(receiver) {
        static_assert(sizeof(method) <= sizeof(method_), "member function pointer too large");
        std::memcpy(method_, &method, sizeof(method));
        methodSize_ = sizeof(method);
    }

    void operator()(const EventArg& arg) const { fn_(arg); }
    bool operator==(const VL_EventCallback& other) const;

private:
    Fn fn_;
    const void* receiver_ = nullptr;
    unsigned char method_[32] = {};
    size_t methodSize_ = 0;
    uint64_t token_ = 0;  // identity of a callback made from a function object; 0 for (receiver, method)
};
