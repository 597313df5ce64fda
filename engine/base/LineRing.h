#pragma once
// LineRing<N>: the latest N lines of text, the newest taking the place of the oldest. Every slot is made
// with room for kLineRoom bytes and keeps whatever room it grows to, so once the ring is made, writing a
// line up to that length asks the heap for nothing; a longer line grows its slot once.
#include <array>
#include <cstddef>
#include <string>

namespace engine {

template <size_t N>
class LineRing {
public:
    static_assert(N > 0, "a ring keeps at least one line");
    static constexpr size_t kLineRoom = 128;  // an event line a game logs is well under this

    LineRing() {
        for (std::string& slot : slots_) slot.reserve(kLineRoom);
    }

    // The slot of the next line, emptied but with the oldest line's room; it counts as kept from now on.
    std::string& Push() {
        std::string& slot = slots_[next_];
        next_ = (next_ + 1) % N;
        if (count_ < N) ++count_;
        slot.clear();
        return slot;
    }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The i-th kept line, oldest first.
    const std::string& operator[](size_t i) const { return slots_[(next_ + N - count_ + i) % N]; }

    // Forgets every line; the slots keep their room.
    void Clear() {
        for (std::string& slot : slots_) slot.clear();
        next_ = 0;
        count_ = 0;
    }

private:
    std::array<std::string, N> slots_;
    size_t next_ = 0;  // where the next line goes
    size_t count_ = 0;
};

}  // namespace engine
