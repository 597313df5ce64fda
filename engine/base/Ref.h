#pragma once
// Ref<T>: a non-owning handle to a scene object or component that reads as empty once its target is
// destroyed (at the end of the frame in which Destroy was called). Fields that outlive a frame hold these,
// never raw pointers.
#include <cstdint>
#include <functional>

#include "engine/base/Object.h"
#include "engine/base/detail/Handles.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit like a pointer
        if (target) {
            const Object* o = target;
            index_ = o->handleIndex();
            generation_ = o->handleGeneration();
        }
    }
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : index_(other.rawIndex()), generation_(other.rawGeneration()) {}

    T* Get() const { return static_cast<T*>(detail::Handles::Resolve(index_, generation_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool isNull() const { return index_ == 0; }  // never assigned, as opposed to stale
    void Reset() { index_ = generation_ = 0; }

    bool operator==(const Ref& other) const { return index_ == other.index_ && generation_ == other.generation_; }
    bool operator==(const T* other) const { return Get() == other; }

    uint32_t rawIndex() const { return index_; }
    uint32_t rawGeneration() const { return generation_; }
    static Ref FromRaw(uint32_t index, uint32_t generation) {
        Ref r;
        r.index_ = index;
        r.generation_ = generation;
        return r;
    }

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept {
        return (static_cast<size_t>(r.rawIndex()) << 32) ^ r.rawGeneration();
    }
};
