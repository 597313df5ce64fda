#pragma once
// ListenerList<Fn>: the one implementation behind every listener list of the engine and the game (Signal,
// the game's event channels, the view framework's UI event bus).
//
// - Identity: a listener is known by its ListenerKey: the same method on the same receiver, or one
//   particular function object (a fresh token). Removal by key finds a live entry with that key.
// - Order: listeners run in the order they were added; those added during a raise run from the next one.
// - Removal during a raise: a removed listener is marked and not called any more; entries are dropped
//   only when no raise is running, so the entry being called stays where it is. The raise depth unwinds
//   on every exit, a listener that throws included, so later removals still drop their entries.
// - Held by handle: a listener may name an owner (a scene object or component); once the owner is
//   destroyed the listener is skipped and dropped, never called.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <type_traits>

#include "engine/base/Object.h"
#include "engine/base/PoolAllocator.h"
#include "engine/base/Ref.h"

namespace engine {

using ListenerId = uint64_t;

struct ListenerKey {
    static constexpr size_t kMethodBytes = 4 * sizeof(void*);  // room for any ABI's member pointer

    const void* receiver = nullptr;
    unsigned char method[kMethodBytes] = {};
    size_t methodSize = 0;
    uint64_t token = 0;  // non-zero for a function object: equal only to itself and its copies

    template <class M>
        requires std::is_member_function_pointer_v<M>
    static ListenerKey Of(const void* receiver, M method) {
        static_assert(sizeof(M) <= kMethodBytes, "member pointer larger than expected");
        ListenerKey key;
        key.receiver = receiver;
        std::memcpy(key.method, &method, sizeof(M));
        key.methodSize = sizeof(M);
        return key;
    }
    // A key no other listener has.
    static ListenerKey Unique() {
        static uint64_t next = 0;
        ListenerKey key;
        key.token = ++next;
        return key;
    }

    bool operator==(const ListenerKey& other) const {
        if (token != 0 || other.token != 0) return token == other.token;
        return receiver == other.receiver && methodSize == other.methodSize &&
               std::memcmp(method, other.method, methodSize) == 0;
    }
};

// The owner that decides a listener's life when the receiver is a scene object or component itself.
template <class T>
const Object* OwnerOf(const T* receiver) {
    if constexpr (std::is_base_of_v<Object, T>) return receiver;
    else return nullptr;
}

template <class Fn>
class ListenerList {
public:
    // `owner`: the listener goes when that object is destroyed; nullptr means whoever added it removes it.
    ListenerId Add(Fn fn, const ListenerKey& key, const Object* owner = nullptr) {
        if (depth_ == 0) DropGone();  // lists that are never raised do not collect dead entries
        Entry& e = entries_.emplace_back(Entry{++lastId_, std::move(fn), key, {}, owner != nullptr, true});
        if (owner) e.owner = const_cast<Object*>(owner);
        ++version_;
        return lastId_;
    }

    // Whether a live listener with this key is held.
    bool Contains(const ListenerKey& key) const {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (Live(entries_[i]) && entries_[i].key == key) return true;
        return false;
    }

    // Remove the first (or last) live listener with this key; false when there is none.
    bool RemoveFirst(const ListenerKey& key) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (Live(entries_[i]) && entries_[i].key == key) return Kill(entries_[i]);
        return false;
    }
    bool RemoveLast(const ListenerKey& key) {
        for (size_t i = entries_.size(); i-- > 0;)
            if (Live(entries_[i]) && entries_[i].key == key) return Kill(entries_[i]);
        return false;
    }
    bool Remove(ListenerId id) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].alive && entries_[i].id == id) return Kill(entries_[i]);
        return false;
    }
    void RemoveAll() {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].alive) {
                entries_[i].alive = false;
                ++dead_;
            }
        ++version_;
        if (depth_ == 0) Compact();
    }

    // Calls `call(fn)` for every live listener added before this call, in order. Listeners whose owner
    // is gone are dropped instead.
    template <class Call>
    void ForEach(Call&& call) {
        struct Depth {
            ListenerList* list;
            explicit Depth(ListenerList* l) : list(l) { ++list->depth_; }
            ~Depth() {
                if (--list->depth_ == 0 && list->dead_ > 0) list->Compact();
            }
        } depth(this);
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            // A deque keeps its elements in place while it grows, and nothing is erased during a raise.
            Entry& e = entries_[i];
            if (!e.alive) continue;
            if (!OwnerAlive(e)) {
                e.alive = false;  // an orphan leaves quietly: no caller changed the list
                ++dead_;
                continue;
            }
            call(e.fn);
        }
    }

    template <class... A>
    void Raise(A&&... args) {
        ForEach([&](Fn& fn) { fn(args...); });
    }

    // Live listeners whose owner is alive.
    int count() const {
        int n = 0;
        for (size_t i = 0; i < entries_.size(); ++i) n += Live(entries_[i]) ? 1 : 0;
        return n;
    }
    // Entries held, removed ones not dropped yet included.
    size_t storedCount() const { return entries_.size(); }
    // Bumped by every add and removal (not by dropping the listener of a destroyed owner).
    uint64_t version() const { return version_; }

private:
    struct Entry {
        ListenerId id;
        Fn fn;
        ListenerKey key;
        Ref<Object> owner;
        bool hasOwner;
        bool alive;
    };

    static bool OwnerAlive(const Entry& e) { return !e.hasOwner || e.owner.Get() != nullptr; }
    // Alive and not orphaned: a stale entry may share a reused receiver address, so it never matches.
    static bool Live(const Entry& e) { return e.alive && OwnerAlive(e); }

    bool Kill(Entry& e) {
        if (!e.alive) return false;
        e.alive = false;
        ++dead_;
        ++version_;
        if (depth_ == 0) Compact();
        return true;
    }
    void DropGone() {
        if (dead_ == 0 && !HasOrphans()) return;
        Keep([](const Entry& e) { return Live(e); });
        dead_ = 0;
    }
    bool HasOrphans() const {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].hasOwner && !OwnerAlive(entries_[i])) return true;
        return false;
    }
    void Compact() {
        Keep([](const Entry& e) { return e.alive; });
        dead_ = 0;
    }
    // Moves the entries to keep to the front, in order; the slots after them are emptied for reuse.
    template <class Pred>
    void Keep(Pred keep) {
        size_t k = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (!keep(entries_[i])) continue;
            if (k != i) entries_[k] = std::move(entries_[i]);
            ++k;
        }
        entries_.resize(k);
    }

    // Its blocks come from the pool: lists of objects made in the middle of a frame grow, and lists that
    // listeners come and go from shrink and grow again, without asking the heap.
    std::deque<Entry, PoolAllocator<Entry>> entries_;
    ListenerId lastId_ = 0;
    uint64_t version_ = 0;
    int depth_ = 0;
    size_t dead_ = 0;
};

}  // namespace engine
