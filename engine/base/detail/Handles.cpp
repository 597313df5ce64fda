#include "engine/base/detail/Handles.h"

namespace engine::detail {
// The tables are never destroyed: an object owned by something that outlives them (an engine kept in a
// static, a cache torn down by an exit handler) still frees its slot at exit.
namespace {
std::vector<uint32_t>& FreeList() {
    static auto* list = new std::vector<uint32_t>();
    return *list;
}
}  // namespace

std::vector<Handles::Slot>& Handles::Slots() {
    static auto* slots = new std::vector<Slot>(1);  // slot 0 is never used: a zero Ref is empty
    return *slots;
}

Handles::Allocation Handles::Allocate(Object* object) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void Handles::Free(uint32_t index) {
    auto& slots = Slots();
    if (index == 0 || index >= slots.size()) return;
    slots[index].object = nullptr;
    ++slots[index].generation;
    FreeList().push_back(index);
}

}  // namespace engine::detail
