#pragma once
// The live (active and enabled) components of one type, so the renderer and lookups walk only what is
// live, never the whole scene. T provides `int& activeListSlot()`, its index here or -1.
// Add and Remove are O(1); Remove moves the last entry into the hole, so order is not kept.
#include <cstddef>
#include <vector>

namespace engine::detail {

template <class T>
class ActiveList {
public:
    void Add(T* item) {
        int& slot = item->activeListSlot();
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(item);
    }

    void Remove(T* item) {
        int& slot = item->activeListSlot();
        if (slot < 0) return;
        T* last = items_.back();
        items_[static_cast<size_t>(slot)] = last;
        last->activeListSlot() = slot;
        items_.pop_back();
        slot = -1;
    }

    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine::detail
