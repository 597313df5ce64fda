#pragma once
// An exclusive advisory lock (flock) on a file, held for the object's lifetime. The kernel drops it
// when the process dies, so a crash never leaves a stale lock behind.
#include <string>

namespace engine::detail {

class FileLock {
public:
    enum class Result { Acquired, HeldElsewhere, Failed };

    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { Release(); }

    // Creates the file when missing and never blocks. Any other open of the same file, in this
    // process or another, fails with HeldElsewhere until Release. On failure, error says why.
    Result Acquire(const std::string& path, std::string* error);
    void Release();
    bool isHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine::detail
