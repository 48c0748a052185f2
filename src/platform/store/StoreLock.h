// StoreLock.h — the exclusive advisory lock that keeps a second running copy of the game off the store.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Holds flock(LOCK_EX) on a lock file beside the store for as long as the object lives. The lock belongs
// to the open file, so a second Acquire on the same file fails as Busy even within one process, and a
// crashed or killed game releases it with its descriptors. The descriptor is close-on-exec so programs
// the game starts never inherit the lock.
class StoreLock {
public:
    enum class Status { Held, Busy, Failed };
    struct Result;

    // Creates the lock file when missing (mode 0600); never blocks.
    static Result Acquire(const std::filesystem::path& lockFile);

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
