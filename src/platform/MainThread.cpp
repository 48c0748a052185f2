// MainThread.cpp — the queue of work posted to the main thread.
#include "platform/MainThread.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {
    // Any thread appends under the mutex; the frame loop takes the whole vector out and runs it.
    std::mutex queueMutex;
    std::vector<std::function<void()>> queue;
}

void PostToMainThread(std::function<void()> work)
{
    std::lock_guard lock(queueMutex);
    queue.push_back(std::move(work));
}

void RunPostedWork()
{
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(queueMutex);
        // Swapping lets the batch run unlocked, so work that posts more neither deadlocks nor
        // grows the vector being iterated.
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
