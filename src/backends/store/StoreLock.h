// StoreLock.h — the exclusive advisory lock that keeps a second running copy of the game off the store.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Holds flock(LOCK_EX) on the data directory itself for as long as the object lives. A lock file beside
// the store could be deleted under a running game, letting a second copy in; the directory cannot go
// while it holds the store, and no write permission is needed to lock it, so a read-only folder is
// guarded too. The lock belongs to the open descriptor, so a second Acquire fails as Busy even within
// one process, and a crashed or killed game releases it with its descriptors. SQLite's own fcntl locks
// are on the store file, not on this descriptor, so neither disturbs the other. The descriptor is
// close-on-exec so programs the game starts never inherit the lock.
class StoreLock {
public:
    enum class Status { Held, Busy, Failed };
    struct Result;

    // Never blocks; the directory must exist.
    static Result Acquire(const std::filesystem::path& dataDir);

    StoreLock() = default;
    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    bool IsHeld() const { return fd >= 0; }

private:
    explicit StoreLock(int heldFd)
        : fd(heldFd)
    {
    }
    void Release();

    int fd = -1;
};

struct StoreLock::Result {
    Status status = Status::Failed;
    StoreLock lock; // Held only.
    std::string error; // Busy or Failed: what went wrong, for a log line.
};

} // namespace platform
