// TimedRoutineTest.cpp — routines wait in game time, stop with their owner, and never run twice.
#include "game/core/TimedRoutine.h"

#include "game/core/GameTime.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The routines report their progress through steps, so a test can tell from one number how far a
// routine has come.
class Owner : public RoutineOwner {
public:
    int steps = 0;
    bool flag = false;
    // A complete run leaves steps at times + 1: one before each wait, and a last one which shows
    // that the final wait has ended.
    TimedRoutine Count(double seconds, int times)
    {
        for (int i = 0; i < times; ++i) {
            ++steps;
            co_await WaitSeconds(seconds);
        }
        ++steps;
    }
    TimedRoutine UntilFlag()
    {
        co_await WaitUntil([this] { return flag; });
        ++steps;
    }
    TimedRoutine Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            co_await NextFrame();
        ++steps;
    }
    // Takes a pointer because the id is not known yet: StartRoutine runs the part up to the first
    // wait before it returns the id. The pointer may therefore be read only after that wait.
    TimedRoutine StopsItself(RoutineId* self)
    {
        ++steps;
        co_await NextFrame();
        // Stopping does not cut off the running body, which goes on to its next co_await and is
        // not resumed from there.
        StopRoutine(*self);
        co_await NextFrame();
        ++steps; // Never reached.
    }
};

// Counts the destruction of the routine frame that holds it.
struct Sentinel {
    int* destroyed;
    ~Sentinel() { ++*destroyed; }
};

// The wait is passed by value so that it is stored in the routine's frame and lives as long as the
// routine waits. A reference to the caller's temporary would dangle after the first suspension.
template <typename Wait> TimedRoutine Holding(int* destroyed, Wait wait)
{
    Sentinel sentinel { destroyed };
    co_await wait;
}

// One frame as the loop runs it: count the frame, advance the simulated clock, resume routines.
void Frame(Owner& owner)
{
    // The clock must advance before the routines resume, so that a wait ending in this frame is
    // seen in this frame. Each tick is a sixtieth of a second.
    GameTime::BeginFrame();
    GameTime::AdvanceTick(60);
    owner.ResumeRoutines();
}

// Game time is shared by the whole process. It is reset on both sides so that a changed time scale
// or an advanced clock cannot leak into another test.
class Routines : public ::testing::Test {
protected:
    void SetUp() override { GameTime::Reset(); }
    void TearDown() override { GameTime::Reset(); }
};

} // namespace

TEST_F(Routines, FirstStepRunsInsideStart)
{
    Owner o;
    o.StartRoutine(o.Count(1.0, 1));
    EXPECT_EQ(o.steps, 1);
}

TEST_F(Routines, TenthOfASecondEndsOnTheSixthFrame)
{
    // 0.1 s is six ticks of 1/60 s. The sum of six such fractions may be rounded, and that must
    // not push the end to a seventh frame.
    Owner o;
    o.StartRoutine(o.Count(0.1, 1));
    for (int f = 1; f <= 5; ++f) {
        Frame(o);
        EXPECT_EQ(o.steps, 1) << "frame " << f;
    }
    Frame(o);
    EXPECT_EQ(o.steps, 2);
    EXPECT_EQ(o.RunningRoutineCount(), 0u);
}

TEST_F(Routines, StandsStillAtTimeScaleZeroAndGoesOnAtOne)
{
    // 0.5 s is 30 frames. The 120 frames at scale zero add nothing to the wait, so after 29 more
    // it still waits and the 30th ends it.
    Owner o;
    o.StartRoutine(o.Count(0.5, 1));
    GameTime::SetTimeScale(0);
    for (int f = 0; f < 120; ++f)
        Frame(o);
    EXPECT_EQ(o.steps, 1);
    GameTime::SetTimeScale(1);
    for (int f = 0; f < 29; ++f)
        Frame(o);
    EXPECT_EQ(o.steps, 1);
    Frame(o);
    EXPECT_EQ(o.steps, 2);
}

TEST_F(Routines, WaitUntilIsTestedFromTheNextFrame)
{
    Owner o;
    // The condition holds before the routine starts, yet the routine still suspends and steps
    // stays 0 until a frame has run.
    o.flag = true;
    o.StartRoutine(o.UntilFlag());
    EXPECT_EQ(o.steps, 0);
    Frame(o);
    EXPECT_EQ(o.steps, 1);

    Owner p;
    p.StartRoutine(p.UntilFlag());
    Frame(p);
    Frame(p);
    EXPECT_EQ(p.steps, 0);
    p.flag = true;
    Frame(p);
    EXPECT_EQ(p.steps, 1);
}

TEST_F(Routines, NextFrameWaitsOneFrameEach)
{
    Owner o;
    o.StartRoutine(o.Frames(3));
    Frame(o);
    Frame(o);
    EXPECT_EQ(o.steps, 0);
    Frame(o);
    EXPECT_EQ(o.steps, 1);
}

TEST_F(Routines, StoppedRoutinesNeverRunAgain)
{
    Owner o;
    RoutineId id = o.StartRoutine(o.Count(0.1, 3));
    EXPECT_TRUE(o.IsRoutineRunning(id));
    o.StopRoutine(id);
    EXPECT_FALSE(o.IsRoutineRunning(id));
    // Sixty frames are far more than the 0.3 s the whole routine would need, so a routine that was
    // still alive would have counted on.
    for (int f = 0; f < 60; ++f)
        Frame(o);
    EXPECT_EQ(o.steps, 1);

    RoutineId self = 0;
    self = o.StartRoutine(o.StopsItself(&self));
    for (int f = 0; f < 5; ++f)
        Frame(o);
    // One step comes from the stopped Count and one from StopsItself before its first wait.
    EXPECT_EQ(o.steps, 2);
    EXPECT_EQ(o.RunningRoutineCount(), 0u);
}

TEST_F(Routines, DestroyingTheOwnerDestroysItsRoutines)
{
    // Each waiting routine's frame, with its locals, goes exactly once with the owner, and it never
    // resumes; one that finished earlier is not destroyed again. The sanitizers also see a leak.
    int destroyed = 0;
    // Declared before the owner because a waiting routine refers to it; locals are destroyed in
    // reverse order, so it outlives the owner.
    bool flag = false;
    auto o = std::make_unique<Owner>();
    // The three routines cover the three kinds of wait. Only the last is over after one frame, so
    // the owner goes while the other two are suspended.
    o->StartRoutine(Holding(&destroyed, WaitSeconds(0.1)));
    o->StartRoutine(Holding(&destroyed, WaitUntil([&flag] { return flag; })));
    o->StartRoutine(Holding(&destroyed, NextFrame()));
    Frame(*o);
    ASSERT_EQ(destroyed, 1) << "the routine done after one frame";
    ASSERT_EQ(o->RunningRoutineCount(), 2u);
    o.reset();
    EXPECT_EQ(destroyed, 3);
    // Now both remaining waits would be over: the flag is set, and ten ticks are more than 0.1 s.
    // The clock is driven by hand because Frame needs an owner.
    flag = true;
    for (int f = 0; f < 10; ++f) {
        GameTime::BeginFrame();
        GameTime::AdvanceTick(60);
    }
    EXPECT_EQ(destroyed, 3);
}
