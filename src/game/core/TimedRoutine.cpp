// TimedRoutine.cpp — the per-owner routine scheduler.
#include "game/core/TimedRoutine.h"

#include <algorithm>

namespace platform {

// Destroys finished frames as well as waiting ones: final_suspend keeps a finished frame allocated
// until its handle is destroyed.
RoutineOwner::~RoutineOwner()
{
    for (auto& e : routines)
        if (e.handle)
            e.handle.destroy();
    routines.clear();
}

bool RoutineOwner::Step(Entry& entry)
{
    // Resumes one routine; returns true when it has finished (or was stopped while it ran).
    RoutineId id = entry.id;
    TimedRoutine::Handle h = entry.handle;
    // A count and not a flag, because a routine may start another whose first step runs nested in
    // this one. While it is above zero, Collect frees nothing, so `h` can still be asked for
    // done() below.
    ++resumeDepth;
    h.resume();
    --resumeDepth;
    // The vector may have grown while the routine ran: find the entry again by id.
    auto it = std::find_if(routines.begin(), routines.end(), [id](const Entry& e) { return e.id == id; });
    if (it == routines.end())
        return true;
    return h.done() || it->stopped;
}

RoutineId RoutineOwner::StartRoutine(TimedRoutine routine)
{
    auto handle = routine.Release();
    if (!handle)
        return 0;
    // Id 0 tells the caller that nothing is left running, so the counter skips it when it wraps:
    // after 4294967295 comes 1.
    RoutineId id = nextId++;
    if (nextId == 0)
        nextId = 1;
    // Listed before its first step, so that Step finds it again and a StopAllRoutines call made by
    // the routine itself reaches it.
    routines.push_back({ id, handle, false });
    // Step gets a copy because a routine started inside it can reallocate the vector and leave a
    // reference dangling.
    Entry copy = routines.back();
    bool finished = Step(copy);
    if (finished) {
        auto it = std::find_if(routines.begin(), routines.end(), [id](const Entry& e) { return e.id == id; });
        if (it != routines.end())
            it->stopped = true;
        // Does nothing when this start was made from inside another routine; the entry then stays,
        // marked stopped, until a later Collect at depth zero.
        Collect();
        return 0;
    }
    return id;
}

void RoutineOwner::StopRoutine(RoutineId id)
{
    for (auto& e : routines)
        if (e.id == id)
            e.stopped = true;
    Collect();
}

void RoutineOwner::StopAllRoutines()
{
    for (auto& e : routines)
        e.stopped = true;
    Collect();
}

bool RoutineOwner::IsRoutineRunning(RoutineId id) const
{
    return std::any_of(routines.begin(), routines.end(), [id](const Entry& e) { return e.id == id && !e.stopped; });
}

std::size_t RoutineOwner::RunningRoutineCount() const
{
    return static_cast<std::size_t>(
        std::count_if(routines.begin(), routines.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineOwner::Collect()
{
    // A routine frame that is running right now cannot be destroyed; it is collected once it suspends.
    if (resumeDepth > 0)
        return;
    for (auto& e : routines)
        if (e.stopped && e.handle) {
            e.handle.destroy();
            e.handle = nullptr;
        }
    std::erase_if(routines, [](const Entry& e) { return !e.handle; });
}

void RoutineOwner::ResumeRoutines()
{
    const double now = GameTime::Time();
    const auto frame = GameTime::FrameCount();
    // Routines started during this pass wait for the next frame; take the ids to visit first.
    std::vector<RoutineId> ids;
    ids.reserve(routines.size());
    for (auto& e : routines)
        ids.push_back(e.id);
    for (RoutineId id : ids) {
        auto it = std::find_if(routines.begin(), routines.end(), [id](const Entry& e) { return e.id == id; });
        if (it == routines.end() || it->stopped)
            continue;
        const RoutineWait& w = it->handle.promise().wait;
        // A routine that suspended in this frame is passed over even if its wait is already over:
        // WaitSeconds(0) begun in frame 10 resumes in frame 11 at the earliest.
        if (w.frame >= frame)
            continue;
        bool ready = false;
        switch (w.kind) {
        case RoutineWait::Kind::Start:
        case RoutineWait::Kind::Frame:
            ready = true;
            break;
        case RoutineWait::Kind::Seconds:
            // The margin absorbs rounding: a wait of 0.2 begun at 0.1 has the deadline
            // 0.30000000000000004, which a clock reading 0.3 would otherwise miss by a frame.
            ready = now + 1e-9 >= w.deadline;
            break;
        case RoutineWait::Kind::Until:
            ready = w.test(w.predicate);
            break;
        }
        if (!ready)
            continue;
        Entry copy = *it;
        if (Step(copy)) {
            auto again = std::find_if(routines.begin(), routines.end(), [id](const Entry& e) { return e.id == id; });
            if (again != routines.end())
                again->stopped = true;
        }
    }
    Collect();
}

// Only ever sets `hasFrameWaits` to true, so the caller must clear it first. Deadlines of 2.5 and
// 1.2 return 1.2; -1 means no timed wait.
double RoutineOwner::NextDeadline(bool& hasFrameWaits) const
{
    double best = -1;
    for (auto& e : routines) {
        if (e.stopped)
            continue;
        const RoutineWait& w = e.handle.promise().wait;
        if (w.kind == RoutineWait::Kind::Seconds) {
            if (best < 0 || w.deadline < best)
                best = w.deadline;
        } else
            hasFrameWaits = true;
    }
    return best;
}

} // namespace platform
