#pragma once
// FrameArena: the memory for working lists that live no longer than a frame. Handing out is a bump of a
// pointer in a chunk; giving back the newest block moves the pointer back, and once nothing handed out is
// held any more the arena starts again from its first byte. At the frame's last step the engine calls
// EndFrame: a frame that needed more than one chunk leaves one chunk of the room it took, so the next
// frame like it asks the heap for nothing.
//
// Each thread has its own arena (ForThisThread); a block must be given back on the thread that took it.
// FrameList<T> is the list to use (a std::vector over the arena): declare it where it is needed, and
// let it go by the end of the frame. When the thread's arena has been released (objects destroyed as
// the thread or the program ends), blocks come from the heap instead.
#include <cstddef>
#include <vector>

namespace engine {

class FrameArena {
public:
    static FrameArena& ForThisThread();

    // Destroying an arena frees nothing (so the thread's arena stays usable to the thread's last
    // destructor); Release gives the chunks back.
    FrameArena() = default;
    FrameArena(const FrameArena&) = delete;
    FrameArena& operator=(const FrameArena&) = delete;

    // `bytes` rounded up to 16 and 16-byte aligned. Never fails short of the heap itself.
    void* Allocate(std::size_t bytes);
    // `bytes` as given to Allocate.
    void Free(void* block, std::size_t bytes) noexcept;

    // Makes the first chunk `bytes` large, if it is smaller (the budget the engine was given).
    void Prepare(std::size_t bytes);
    // The frame's last step. Returns the most bytes handed out at once since the last call. With blocks
    // still held (a list kept past its frame: see held()), the chunks stay as they are.
    std::size_t EndFrame() {
        const std::size_t peak = peak_;
        peak_ = 0;
        if (held_ == 0 && !released_) {
            if (chunkCount_ > 1) JoinChunks();
            Restart();
        }
        return peak;
    }
    // Frees the chunks, or, while blocks are still held, once the last of them is given back; later
    // requests go to the heap.
    void Release() noexcept;

    std::size_t held() const { return held_; }            // blocks handed out and not given back
    std::size_t chunkBytes() const { return chunkBytes_; }  // room of all chunks together
    int chunks() const { return chunkCount_; }

private:
    struct Chunk {
        std::byte* base = nullptr;
        std::size_t size = 0;
    };
    static constexpr int kMaxChunks = 32;  // each new chunk at least doubles the room: far beyond any frame

    void* AllocateSlow(std::size_t bytes);
    bool InChunks(const std::byte* block) const noexcept;
    void Restart() noexcept {
        current_ = 0;
        top_ = 0;
        spent_ = 0;
    }
    void JoinChunks();
    void DeleteChunksFrom(int first) noexcept;
    void FreeChunks() noexcept;
    void NewChunkAt(int index, std::size_t size);

    Chunk chunks_[kMaxChunks];
    int chunkCount_ = 0;
    int current_ = 0;      // the chunk being handed out from
    std::size_t top_ = 0;  // bytes handed out of the current chunk
    std::size_t spent_ = 0;  // bytes of the chunks before the current one
    std::size_t peak_ = 0;
    std::size_t held_ = 0;
    std::size_t chunkBytes_ = 0;
    bool released_ = false;
};

// A standard allocator over the calling thread's FrameArena.
template <class T>
struct FrameAllocator {
    static_assert(alignof(T) <= 16, "frame arena blocks are 16-byte aligned");
    using value_type = T;

    FrameAllocator() noexcept = default;
    template <class U>
    FrameAllocator(const FrameAllocator<U>&) noexcept {}  // NOLINT: rebinding, as allocators do

    T* allocate(std::size_t n) { return static_cast<T*>(FrameArena::ForThisThread().Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FrameArena::ForThisThread().Free(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const FrameAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using FrameList = std::vector<T, FrameAllocator<T>>;

namespace detail {
// Made without code at the thread's start and never destroyed, so reaching it costs no check.
extern constinit thread_local FrameArena gThreadArena;
}  // namespace detail

inline FrameArena& FrameArena::ForThisThread() { return detail::gThreadArena; }

}  // namespace engine
