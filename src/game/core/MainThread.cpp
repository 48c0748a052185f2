// MainThread.cpp — the queue of work posted to the main thread.
#include "game/core/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {
    std::mutex queueMutex;
    std::vector<std::function<void()>> queue;
    std::atomic<void (*)()> wakeLoop { nullptr };
    std::thread::id wakeOwner; // Written under queueMutex.
}

void PostToMainThread(std::function<void()> work)
{
    bool wake = false;
    {
        std::lock_guard lock(queueMutex);
        wake = queue.empty() && std::this_thread::get_id() != wakeOwner;
        queue.push_back(std::move(work));
    }
    // Outside the lock: the wake-up takes the event queue's own.
    if (auto* w = wakeLoop.load(); wake && w)
        w();
}

bool HasPostedWork()
{
    std::lock_guard lock(queueMutex);
    return !queue.empty();
}

void SetPostedWorkWake(void (*wake)())
{
    std::lock_guard lock(queueMutex);
    wakeOwner = wake ? std::this_thread::get_id() : std::thread::id();
    wakeLoop.store(wake);
}

void RunPostedWork()
{
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        batch.swap(queue);
    }
    for (auto& work : batch)
        work();
}

void DiscardPostedWork()
{
    std::lock_guard lock(queueMutex);
    queue.clear();
}

} // namespace platform
