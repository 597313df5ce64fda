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
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

template <class... Args>
class GameEventChannel {
public:
    // obj's own lifetime decides when the listener goes, when obj is a scene object or component.
    template <class T>
    void AddListener(T* obj, void (T::*method)(Args...)) {
        const engine::Object* owner = nullptr;
        if constexpr (std::is_base_of_v<engine::Object, T>) owner = obj;
        AddListener(obj, method, owner);
    }

    // For listeners that are not scene objects themselves but live as long as `owner` does (for example a
    // screen module on its view's object). A null owner means the caller removes the listener itself.
    template <class T>
    void AddListener(T* obj, void (T::*method)(Args...), const engine::Object* owner) {
        if (!obj || !method) return;
        Entry e;
        e.call = &Call<T>;
        e.object = static_cast<const void*>(obj);
        e.methodSize = Key(method, e.method);
        e.hasOwner = owner != nullptr;
        if (owner) e.owner = const_cast<engine::Object*>(owner);
        if (depth_ == 0) DropGone();  // channels that are never raised do not collect dead entries
        entries_.push_back(e);
    }

    template <class T>
    void RemoveListener(T* obj, void (T::*method)(Args...)) {
        unsigned char key[kMethodBytes];
        const size_t size = Key(method, key);
        for (size_t i = entries_.size(); i-- > 0;) {
            Entry& e = entries_[i];
            if (!e.alive || !OwnerAlive(e)) continue;  // a stale entry may share a reused address
            if (e.object == static_cast<const void*>(obj) && e.methodSize == size &&
                std::memcmp(e.method, key, size) == 0) {
                Kill(e);
                return;
            }
        }
    }

    void RemoveAllListeners() {
        for (Entry& e : entries_)
            if (e.alive) {
                e.alive = false;
                ++dead_;
            }
        if (depth_ == 0) Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = entries_.size();  // listeners added during this raise wait for the next one
        for (size_t i = 0; i < n; ++i) {
            if (!entries_[i].alive) continue;
            if (!OwnerAlive(entries_[i])) {
                Kill(entries_[i]);
                continue;
            }
            const Entry e = entries_[i];  // the list may grow (and move) while the listener runs
            e.call(e, args...);
        }
        if (--depth_ == 0 && dead_ > 0) Compact();
    }

    // Live listeners; those whose object is gone no longer count.
    int listenerCount() const {
        int count = 0;
        for (const Entry& e : entries_) count += (e.alive && OwnerAlive(e)) ? 1 : 0;
        return count;
    }

private:
    static constexpr size_t kMethodBytes = 4 * sizeof(void*);  // room for any ABI's member pointer

    struct Entry;
    using Thunk = void (*)(const Entry&, Args...);

    struct Entry {
        Thunk call = nullptr;
        const void* object = nullptr;
        unsigned char method[kMethodBytes] = {};
        size_t methodSize = 0;
        engine::Ref<engine::Object> owner;
        bool hasOwner = false;
        bool alive = true;
    };

    // A member pointer's bytes, which tell methods of one object apart.
    template <class M>
    static size_t Key(M method, unsigned char (&out)[kMethodBytes]) {
        static_assert(sizeof(M) <= kMethodBytes, "member pointer larger than expected");
        std::memset(out, 0, kMethodBytes);
        std::memcpy(out, &method, sizeof(M));
        return sizeof(M);
    }

    // Plain data and a function pointer instead of a std::function: raising a channel every physics
    // step must not allocate.
    template <class T>
    static void Call(const Entry& e, Args... args) {
        void (T::*method)(Args...) = nullptr;
        std::memcpy(&method, e.method, sizeof(method));
        (static_cast<T*>(const_cast<void*>(e.object))->*method)(args...);
    }

    static bool OwnerAlive(const Entry& e) { return !e.hasOwner || e.owner.Get() != nullptr; }

    void Kill(Entry& e) {
        if (!e.alive) return;
        e.alive = false;
        ++dead_;
        if (depth_ == 0) Compact();
    }

    void DropGone() {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive || !OwnerAlive(e); });
        dead_ = 0;
    }

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
        dead_ = 0;
    }

    std::vector<Entry> entries_;
    int depth_ = 0;
    size_t dead_ = 0;
};
