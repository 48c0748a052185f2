// StoreLock.cpp — flock on the store's lock file.
#include "platform/store/StoreLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace platform {

// Keeps an exclusive flock as an owned descriptor: Acquire opens the file, tries the lock without
// waiting and wraps the descriptor only on success, and moving or releasing the object leaves at
// most one owner to close it.
StoreLock::Result StoreLock::Acquire(const std::filesystem::path& lockFile)
{
    Result result;
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        result.error = "cannot open the lock file " + lockFile.string() + ": " + std::strerror(errno);
        return result;
    }
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // close may overwrite errno, so the flock error is saved before the descriptor goes and is
        // tested afterwards.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            result.status = Status::Busy;
            result.error = lockFile.string() + " is locked by another running copy of the game";
        } else
            result.error = "cannot lock " + lockFile.string() + ": " + std::strerror(err);
        return result;
    }
    result.status = Status::Held;
    result.lock = StoreLock(fd);
    return result;
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : fd(std::exchange(other.fd, -1))
{
}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept
{
    // Without this test a self-move would close the descriptor and drop the lock the object should
    // keep.
    if (this != &other) {
        Release();
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

StoreLock::~StoreLock() { Release(); }

void StoreLock::Release()
{
    // Closing the only descriptor of the open file drops the flock with it.
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace platform
