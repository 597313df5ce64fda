#include "engine/base/FrameArena.h"

#include <algorithm>
#include <bit>
#include <new>

#include "engine/base/detail/AsanPoison.h"

namespace engine {
namespace {

constexpr std::size_t kAlign = 16;
constexpr std::size_t kFirstChunk = std::size_t{64} << 10;  // without a budget from the engine

constexpr std::size_t RoundUp(std::size_t bytes) { return (bytes + kAlign - 1) & ~(kAlign - 1); }

// Releases the thread's arena when the thread's own objects are destroyed; the arena itself stays usable
// for destructors that run later (they get heap blocks).
struct ThreadArenaRelease {
    ~ThreadArenaRelease() { detail::gThreadArena.Release(); }
};

void ReleaseAtThreadEnd() {
    static thread_local ThreadArenaRelease release;
    (void)release;
}

}  // namespace

namespace detail {
constinit thread_local FrameArena gThreadArena;
}  // namespace detail

void* FrameArena::Allocate(std::size_t bytes) {
    bytes = RoundUp(std::max<std::size_t>(bytes, 1));
    if (released_) return ::operator new(bytes, std::align_val_t{kAlign});
    if (current_ < chunkCount_ && chunks_[current_].size - top_ >= bytes) {
        std::byte* block = chunks_[current_].base + top_;
        top_ += bytes;
        ++held_;
        peak_ = std::max(peak_, spent_ + top_);
        ENGINE_UNPOISON(block, bytes);
        return block;
    }
    return AllocateSlow(bytes);
}

void* FrameArena::AllocateSlow(std::size_t bytes) {
    // The rest of the current chunk is skipped; the next chunk that fits is used, or made.
    int next = chunkCount_ == 0 ? 0 : current_ + 1;
    if (next < chunkCount_ && chunks_[next].size < bytes) DeleteChunksFrom(next);  // too small: made anew
    if (next >= chunkCount_) {
        if (next == kMaxChunks) return ::operator new(bytes, std::align_val_t{kAlign});
        NewChunkAt(next, std::max({bytes, chunkBytes_ * 2, kFirstChunk}));
    }
    if (chunkCount_ > 0 && next != current_) spent_ += top_;
    current_ = next;
    top_ = 0;
    return Allocate(bytes);
}

void FrameArena::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    auto* p = static_cast<std::byte*>(block);
    bytes = RoundUp(std::max<std::size_t>(bytes, 1));
    if (!InChunks(p)) {  // from the heap: a released arena, or past the last chunk
        ::operator delete(block, std::align_val_t{kAlign});
        return;
    }
    ENGINE_POISON(p, bytes);
    --held_;
    if (held_ == 0) {
        if (released_)
            FreeChunks();  // the last block of a released arena: its chunks go too
        else
            Restart();
        return;
    }
    // The newest block gives its room back at once; an older one waits for the restart.
    if (current_ < chunkCount_ && p + bytes == chunks_[current_].base + top_) top_ -= bytes;
}

bool FrameArena::InChunks(const std::byte* block) const noexcept {
    for (int i = 0; i < chunkCount_; ++i)
        if (block >= chunks_[i].base && block < chunks_[i].base + chunks_[i].size) return true;
    return false;
}

void FrameArena::NewChunkAt(int index, std::size_t size) {
    size = std::bit_ceil(RoundUp(size));
    chunks_[index].base = static_cast<std::byte*>(::operator new(size, std::align_val_t{kAlign}));
    chunks_[index].size = size;
    ENGINE_POISON(chunks_[index].base, size);
    chunkCount_ = index + 1;
    chunkBytes_ += size;
    if (this == &detail::gThreadArena) ReleaseAtThreadEnd();
}

// The chunks from `first` on hold nothing handed out.
void FrameArena::DeleteChunksFrom(int first) noexcept {
    for (int i = first; i < chunkCount_; ++i) {
        ENGINE_UNPOISON(chunks_[i].base, chunks_[i].size);
        ::operator delete(chunks_[i].base, std::align_val_t{kAlign});
        chunkBytes_ -= chunks_[i].size;
        chunks_[i] = {};
    }
    chunkCount_ = std::min(chunkCount_, first);
}

void FrameArena::FreeChunks() noexcept {
    DeleteChunksFrom(0);
    Restart();
}

void FrameArena::Prepare(std::size_t bytes) {
    if (released_ || held_ > 0 || (chunkCount_ == 1 && chunks_[0].size >= bytes)) return;
    FreeChunks();
    NewChunkAt(0, bytes);
}

// Several chunks become one with their room, so a frame like the last one fits in the first.
void FrameArena::JoinChunks() { Prepare(chunkBytes_); }

void FrameArena::Release() noexcept {
    released_ = true;
    if (held_ == 0) FreeChunks();
}

}  // namespace engine
