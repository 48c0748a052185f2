// TimedRoutine.h — coroutine routines that wait in game time, owned by a controller or app-wide object.
#pragma once

#include "game/core/Coroutine.h"
#include "game/core/GameTime.h"

#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

// What a suspended routine waits for. Plain data: the scheduler tests it once per frame.
struct RoutineWait {
    enum class Kind { Start, Seconds, Until, Frame };
    Kind kind = Kind::Start;
    double deadline = 0; // game time, for Seconds
    std::int64_t frame = 0; // frame in which the routine suspended
    bool (*test)(const void*) = nullptr; // for Until
    const void* predicate = nullptr; // lives in the coroutine frame while suspended
};

// A routine: `TimedRoutine Foo(int n) { co_await WaitSeconds(0.2); ... }`, started with the owner's
// StartRoutine. The coroutine frame is owned by the scheduler once started; a routine that was made but
// never started is destroyed with this handle.
//
// Trap (g++ 12): temporaries in a co_await expression whose type has a non-trivial destructor may be
// destroyed twice. Every awaiter here is trivially destructible and WaitUntil only takes trivially
// destructible predicates; pass what a routine needs as parameters, not through captured strings.
class [[nodiscard]] TimedRoutine {
public:
    struct promise_type {
        RoutineWait wait;
        TimedRoutine get_return_object() noexcept
        {
            return TimedRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept { }
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TimedRoutine(TimedRoutine&& other) noexcept
        : handle(std::exchange(other.handle, nullptr))
    {
    }
    TimedRoutine& operator=(TimedRoutine&&) = delete;
    TimedRoutine(const TimedRoutine&) = delete;
    ~TimedRoutine()
    {
        if (handle)
            handle.destroy();
    }
    Handle Release() { return std::exchange(handle, nullptr); }

private:
    explicit TimedRoutine(Handle h)
        : handle(h)
    {
    }
    Handle handle;
};

// co_await WaitSeconds(0.2): over on the first frame whose game time + 1e-9 reaches the deadline.
// Takes double on purpose: a float 0.1 is 0.10000000149 and would cost a frame.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s)
        : seconds(s)
    {
    }
    WaitSeconds(float) = delete;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const noexcept
    {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Seconds;
        w.deadline = GameTime::Time() + seconds;
        w.frame = GameTime::FrameCount();
    }
    void await_resume() const noexcept { }
};

// co_await NextFrame(): resumes at the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const noexcept
    {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Frame;
        w.frame = GameTime::FrameCount();
    }
    void await_resume() const noexcept { }
};

// co_await WaitUntil([this] { return !isBlinking; }): tested once per frame, from the next frame on.
template <class Predicate>
struct WaitUntil {
    static_assert(std::is_trivially_destructible_v<Predicate>,
        "WaitUntil predicates may capture only `this` or plain values");
    Predicate predicate;
    explicit WaitUntil(Predicate p)
        : predicate(p)
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedRoutine::Handle h) const noexcept
    {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Until;
        w.frame = GameTime::FrameCount();
        w.test = [](const void* p) { return (*static_cast<const Predicate*>(p))(); };
        w.predicate = &predicate;
    }
    void await_resume() const noexcept { }
};

using RoutineId = std::uint32_t;

// Owns routines: a controller or an application-wide object derives from it. Destroying the owner
// destroys every routine it holds; a destroyed routine never runs again.
class RoutineOwner {
public:
    RoutineOwner() = default;
    RoutineOwner(const RoutineOwner&) = delete;
    RoutineOwner& operator=(const RoutineOwner&) = delete;
    virtual ~RoutineOwner();

    // Runs the routine's first step at once, inside this call. Returns 0 if it finished in that step.
    RoutineId StartRoutine(TimedRoutine routine);
    // Stops a routine; safe on a finished or unknown id and from inside the routine itself.
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;
    std::size_t RunningRoutineCount() const;

    // Frame loop only: resume every routine whose wait is over (frame step 5).
    void ResumeRoutines();
    // Earliest game-time deadline of a waiting routine, or a negative number when none waits on time;
    // `hasFrameWaits` is set when some routine waits for a frame or a condition.
    double NextDeadline(bool& hasFrameWaits) const;

private:
    struct Entry {
        RoutineId id;
        TimedRoutine::Handle handle;
        bool stopped;
    };
    bool Step(Entry& entry);
    void Collect();

    std::vector<Entry> routines;
    RoutineId nextId = 1;
    int resumeDepth = 0;
};

} // namespace platform
