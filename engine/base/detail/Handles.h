#pragma once
// The table behind Ref<T>: a slot per live Object, with a generation that changes when the slot is freed,
// so a stale handle reads as empty instead of pointing at freed or reused memory.
#include <cstdint>
#include <vector>

namespace engine {
class Object;
namespace detail {

class Handles {
public:
    struct Allocation {
        uint32_t index;
        uint32_t generation;
    };
    static Allocation Allocate(Object* object);
    static void Free(uint32_t index);
    static Object* Resolve(uint32_t index, uint32_t generation) {
        auto& slots = Slots();
        if (index >= slots.size()) return nullptr;
        const Slot& s = slots[index];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
};

}  // namespace detail
}  // namespace engine
