// EngineTest.cpp — the frame order: screen loads, controller lifecycles, routines and taps.
#include "../TestWorld.h"
#include "game/core/Behaviour.h"

#include <algorithm>

namespace {

// Shared by all probes, so it shows the order between controllers as well as within one. Tests
// clear it before the step whose calls they compare.
std::vector<std::string> calls;

// Writes each lifecycle call to the shared list under its own name. The operations bound in Awake
// are what the layout's buttons name in onTap.
class Probe : public platform::Behaviour {
public:
    explicit Probe(std::string n)
        : name(std::move(n))
    {
    }
    std::string_view TypeName() const override { return "Probe"; }
    void Awake() override
    {
        calls.push_back(name + " awake");
        Bind("Poke", [this] { calls.push_back(name + " poke"); });
        Bind("ShowInner", [this] {
            if (auto* n = GetNode().Find("inner"))
                n->SetActive(true);
        });
        Bind("Leave", [] { app::TheEngine()->Load("Second"); });
    }
    void OnEnable() override { calls.push_back(name + " enable"); }
    void OnDisable() override { calls.push_back(name + " disable"); }
    void Start() override
    {
        calls.push_back(name + " start");
        StartRoutine(Tick());
    }
    void Update() override { calls.push_back(name + " update"); }
    // Waits before it records, so the frame that runs Start shows no tick. The wait equals one
    // engine frame, which gives one tick per frame while time runs. The loop has no exit of its
    // own; it stops when the engine stops resuming it.
    platform::TimedRoutine Tick()
    {
        for (;;) {
            co_await platform::WaitSeconds(1.0 / 60);
            calls.push_back(name + " tick");
        }
    }
    std::string name;
};

// The three buttons are 200 high and set 300 apart, which leaves gaps of 100, so a tap at the
// centre of one cannot land on another. The inner node starts hidden, so its controller is not
// created with the screen.
const char* FirstLayout = R"({"root": {"name": "First", "behaviour": "Outer", "anchor": "stretch",
  "children": [
    {"name": "pokeButton", "pos": [0, 0], "size": [200, 200], "image": {}, "button": {"onTap": "Poke"}},
    {"name": "disabledButton", "pos": [0, 300], "size": [200, 200], "image": {},
     "button": {"onTap": "Poke", "interactable": false}},
    {"name": "strayButton", "pos": [0, -300], "size": [200, 200], "image": {}, "button": {"onTap": "Nowhere"}},
    {"name": "inner", "active": false, "behaviour": "Inner", "anchor": "stretch"}
  ]}})";

// Runs the engine on two small screens held as text. It never goes through Start, so no folders
// are in use and SetUp has to name the engine itself for code that calls TheEngine.
class EngineFrames : public testworld::TestWorld {
protected:
    void SetUp() override
    {
        // The base goes first because it resets the world and installs the services; the probes
        // and screens are then added on top.
        TestWorld::SetUp();
        calls.clear();
        platform::BehaviourRegistry::Register("Outer", [] { return std::make_unique<Probe>("outer"); });
        platform::BehaviourRegistry::Register("Inner", [] { return std::make_unique<Probe>("inner"); });
        resources.texts["screens/First.json"] = FirstLayout;
        resources.texts["screens/Second.json"] = R"({"root": {"name": "Second", "behaviour": "Inner"}})";
        app::SetTheEngine(&engine);
    }
    // This hides the base class's Tap, hence the qualified call. The named node must exist, since
    // the result of FindNode is dereferenced unchecked.
    void Tap(const char* name) { TestWorld::Tap(*engine.FindNode(name)); }
};

} // namespace

TEST_F(EngineFrames, ScreenControllerIsCreatedAtLoadAndStartsThatFrame)
{
    engine.Load("First");
    EXPECT_TRUE(calls.empty()) << "a load takes effect at the next frame";
    Frame();
    // Update is missing here: the frame that starts a controller does not update it too.
    EXPECT_EQ(calls, (std::vector<std::string> { "outer awake", "outer enable", "outer start" }));
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string> { "outer update", "outer tick" }));
}

TEST_F(EngineFrames, InnerControllerIsCreatedWhenShownAndStartsNextFrame)
{
    engine.Load("First");
    Frame();
    calls.clear();
    // Posted work runs ahead of the updates, so inner wakes before outer's update. Its start still
    // waits for the following frame, where it takes its turn after outer's update.
    platform::PostToMainThread([this] { engine.FindNode("inner")->SetActive(true); });
    Frame();
    EXPECT_EQ(
        calls, (std::vector<std::string> { "inner awake", "inner enable", "outer update", "outer tick" }));
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string> { "outer update", "inner start", "outer tick" }));
    calls.clear();
    engine.FindNode("inner")->SetActive(false);
    Frame();
    // The exact list matters: inner's routine, begun in the frame before, would have been due a
    // tick now had the node stayed shown.
    EXPECT_EQ(calls, (std::vector<std::string> { "inner disable", "outer update", "outer tick" }))
        << "a hidden controller gets no frames and no routine steps";
}

TEST_F(EngineFrames, LoadingAnotherScreenEndsTheOldOneWithItsRoutines)
{
    engine.Load("First");
    Frame();
    // Gets outer's routine under way first, so that there is a running one for the load to end.
    Tap("pokeButton");
    calls.clear();
    platform::PostToMainThread([] { app::TheEngine()->Load("Second"); });
    Frame(); // The request is made during this frame...
    EXPECT_EQ(engine.CurrentName(), "First");
    calls.clear();
    Frame(); // ...and takes effect at the next one.
    EXPECT_EQ(engine.CurrentName(), "Second");
    // Nothing from outer appears, neither an update nor a tick nor a disable. Inner is the
    // controller of the screen's root here, so it starts in the load frame instead of one later.
    EXPECT_EQ(calls, (std::vector<std::string> { "inner awake", "inner enable", "inner start" }));
}

TEST_F(EngineFrames, TapsReachOperationsAndDisabledButtonsTakeThemSilently)
{
    engine.Load("First");
    Frame();
    calls.clear();
    Tap("pokeButton");
    // Being first in the list shows that a tap is handled before the frame's updates.
    EXPECT_EQ(calls.front(), "outer poke");
    calls.clear();
    Tap("disabledButton");
    // An ordinary frame with no poke in it: the disabled button's tap reaches no operation.
    EXPECT_EQ(calls, (std::vector<std::string> { "outer update", "outer tick" }));
    Tap("strayButton");
    EXPECT_TRUE(Logged("unknown operation 'Nowhere'"));
}

// Two frames at scale zero give two updates and no tick, because the routine's wait is measured in
// scaled time.
TEST_F(EngineFrames, TimeScaleZeroFreezesRoutinesButNotFrames)
{
    engine.Load("First");
    Frame();
    calls.clear();
    platform::GameTime::SetTimeScale(0);
    Frame();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string> { "outer update", "outer update" }));
    platform::GameTime::SetTimeScale(1);
}

TEST_F(EngineFrames, ADraggableButtonDragsPastTheSlopAndTapsShortOfIt)
{
    engine.Load("First");
    Frame();
    ui::Node& poke = *engine.FindNode("pokeButton");
    ui::Node& stray = *engine.FindNode("strayButton");
    std::vector<std::string> steps;
    poke.button->onDrag.Subscribe([&](const ui::DragStep& s) {
        // Indexed by the numeric value of the phase, so the order must match: 0 begin, 1 move, 2
        // drop. The target's name is added only when there is one.
        const char* names[] = { "begin", "move", "drop" };
        steps.push_back(std::string(names[int(s.phase)]) + (s.target ? " on " + s.target->Name() : ""));
    });
    const ui::Vec2 c = poke.worldRect.Centre();
    const ui::Vec2 away = stray.worldRect.Centre();
    calls.clear();
    // Twelve reference pixels of slop: a press that stays within them is a tap.
    engine.PointerDown(c);
    // Exactly 12 still counts as a tap, so the limit is inclusive; the 13 used further down is the
    // first whole pixel that drags. The point is also well inside the 200-wide button, so the
    // release stays on it.
    engine.PointerMove({ c.x + 12, c.y });
    engine.PointerUp({ c.x + 12, c.y });
    Frame();
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(calls.front(), "outer poke");
    // Past it the press drags, and is dropped on what a tap would reach there; no tap.
    calls.clear();
    engine.PointerDown(c);
    engine.PointerMove({ c.x, c.y - 13 });
    engine.PointerMove(away);
    engine.PointerUp(away);
    Frame();
    // The move that crosses the slop gives only the begin, as the cut-short drag below also shows.
    // The second move gives one step, and the release gives a last move before the drop.
    EXPECT_EQ(steps, (std::vector<std::string> { "begin", "move", "move", "drop on strayButton" }));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "outer poke"), 0);
    // A new press cuts a drag short: it is dropped on nothing, then the new press goes on as usual.
    steps.clear();
    calls.clear();
    engine.PointerDown(c);
    engine.PointerMove(away);
    engine.PointerDown(c);
    engine.PointerUp(c);
    Frame();
    // The drop carries no target name although the pointer was over strayButton when the second
    // press came.
    EXPECT_EQ(steps, (std::vector<std::string> { "begin", "drop" }));
    // The one poke belongs to the second press, released where it began; the drag that was cut
    // short adds none.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "outer poke"), 1);
}
