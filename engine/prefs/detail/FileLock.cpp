#include "engine/prefs/detail/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::detail {

FileLock::Result FileLock::Acquire(const std::string& path, std::string* error) {
    Release();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return Result::Failed;
    }
    // flock belongs to the open file description, so a second open in this same process conflicts
    // too, which is what keeps two store objects off one file.
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            if (error) *error = "locked by another instance";
            return Result::HeldElsewhere;
        }
        if (error) *error = std::strerror(err);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
}

void FileLock::Release() {
    if (fd_ < 0) return;
    // The lock file itself stays: unlinking it would let a waiting opener lock a file nobody else sees.
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace engine::detail
