#pragma once
// Signal<Args...>: an ordered list of listeners, called in the order they were added. Listeners are
// removed by identity: the id AddListener returned, or the (object, method) pair they were added with.
// A listener may add or remove listeners (itself included) while the signal is being invoked: removed ones
// are not called any more, added ones are called from the next invoke on.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    ListenerId AddListener(Fn fn) { return Add(std::move(fn), nullptr, nullptr, 0); }

    template <class T>
    ListenerId AddListener(T* object, void (T::*method)(Args...)) {
        return Add([object, method](Args... a) { (object->*method)(a...); }, object, &method, sizeof(method));
    }
    template <class T>
    void RemoveListener(T* object, void (T::*method)(Args...)) {
        for (auto& l : listeners_)
            if (l->alive && l->object == object && l->methodSize == sizeof(method) &&
                std::memcmp(l->method, &method, sizeof(method)) == 0) {
                Kill(*l);
                return;
            }
    }
    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_)
            if (l->alive && l->id == id) {
                Kill(*l);
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) Kill(*l);
    }

    void Invoke(Args... args) {
        // A listener may throw (the hook that raised the signal catches it); the depth must still unwind.
        struct Depth {
            Signal* s;
            explicit Depth(Signal* signal) : s(signal) { ++s->depth_; }
            ~Depth() {
                if (--s->depth_ == 0 && s->dead_ > 0) s->Compact();
            }
        } depth(this);
        const size_t n = listeners_.size();  // added during this invoke: called next time
        for (size_t i = 0; i < n; ++i) {
            // Listeners live in their own allocations and are freed only after the outermost invoke, so
            // this one stays valid even if the list grows or it removes itself while running.
            Listener* l = listeners_[i].get();
            if (l->alive) l->fn(args...);
        }
    }

    int listenerCount() const {
        int n = 0;
        for (const auto& l : listeners_) n += l->alive ? 1 : 0;
        return n;
    }

private:
    struct Listener {
        ListenerId id;
        Fn fn;
        const void* object;
        unsigned char method[32];
        size_t methodSize;
        bool alive;
    };

    ListenerId Add(Fn fn, const void* object, const void* method, size_t methodSize) {
        auto l = std::make_unique<Listener>(Listener{++lastId_, std::move(fn), object, {}, methodSize, true});
        if (method) std::memcpy(l->method, method, methodSize < sizeof(l->method) ? methodSize : sizeof(l->method));
        listeners_.push_back(std::move(l));
        return lastId_;
    }
    void Kill(Listener& l) {
        if (!l.alive) return;
        l.alive = false;
        ++dead_;
        if (depth_ == 0) Compact();
    }
    void Compact() {
        std::erase_if(listeners_, [](const std::unique_ptr<Listener>& l) { return !l->alive; });
        dead_ = 0;
    }

    std::vector<std::unique_ptr<Listener>> listeners_;
    ListenerId lastId_ = 0;
    int depth_ = 0;
    size_t dead_ = 0;
};

}  // namespace engine
