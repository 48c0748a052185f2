// StoreLock.cpp — flock on the store's data directory.
#include "backends/store/StoreLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace platform {

// Opens the directory, tries a non-blocking flock on that descriptor and hands the descriptor to
// the returned lock, whose last owner closes it. Moves leave -1 behind, so no two objects close
// the same descriptor.
StoreLock::Result StoreLock::Acquire(const std::filesystem::path& dataDir)
{
    // Status starts as Failed, so the error paths below set it only for Busy.
    Result result;
    int fd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result.error
            = "cannot open the data directory " + dataDir.string() + " to lock it: " + std::strerror(errno);
        return result;
    }
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Kept before close, which can overwrite errno and so hide EWOULDBLOCK.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            result.status = Status::Busy;
            result.error = dataDir.string() + " is locked by another running copy of the game";
        } else
            result.error = "cannot lock " + dataDir.string() + ": " + std::strerror(err);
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
    // Without this check, self-assignment would close the held descriptor and lose the lock.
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
    // Makes a repeated Release harmless: the old number may by then belong to another open file.
    fd = -1;
}

} // namespace platform
