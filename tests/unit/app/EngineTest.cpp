// EngineTest.cpp — the frame order: screen loads, controller lifecycles, routines and taps.
#include "engine/Engine.h"

#include "platform/Behaviour.h"
#include "platform/GameTime.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/ResourceStore.h"

#include <gtest/gtest.h>
#include <map>

namespace {

class MapResources : public platform::ResourceStore {
public:
    std::map<std::string, std::string, std::less<>> files;
    std::optional<std::string_view> GetText(std::string_view path) override
    {
        auto it = files.find(path);
        if (it == files.end())
            return std::nullopt;
        return std::string_view(it->second);
    }
    std::optional<std::string> Locate(std::string_view) override { return std::nullopt; }
    std::vector<std::string> List(std::string_view) override { return {}; }
};

std::vector<std::string> calls;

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
    platform::TimedRoutine Tick()
    {
        for (;;) {
            co_await platform::WaitSeconds(1.0 / 60);
            calls.push_back(name + " tick");
        }
    }
    std::string name;
};

const char* FirstLayout = R"({"root": {"name": "First", "behaviour": "Outer", "anchor": "stretch",
  "children": [
    {"name": "pokeButton", "pos": [0, 0], "size": [200, 200], "image": {}, "button": {"onTap": "Poke"}},
    {"name": "disabledButton", "pos": [0, 300], "size": [200, 200], "image": {},
     "button": {"onTap": "Poke", "interactable": false}},
    {"name": "strayButton", "pos": [0, -300], "size": [200, 200], "image": {}, "button": {"onTap": "Nowhere"}},
    {"name": "inner", "active": false, "behaviour": "Inner", "anchor": "stretch"}
  ]}})";

class EngineFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        platform::GameTime::Reset();
        platform::BehaviourRegistry::Register("Outer", [] { return std::make_unique<Probe>("outer"); });
        platform::BehaviourRegistry::Register("Inner", [] { return std::make_unique<Probe>("inner"); });
        resources.files["screens/First.json"] = FirstLayout;
        resources.files["screens/Second.json"] = R"({"root": {"name": "Second", "behaviour": "Inner"}})";
        platform::Services s;
        s.resources = &resources;
        s.screens = &engine;
        platform::Install(s);
        app::SetTheEngine(&engine);
        sink = platform::Log::AddSink([this](std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override
    {
        platform::Log::RemoveSink(sink);
        engine.Shutdown();
        platform::DiscardPostedWork();
        platform::Install({});
    }
    void Frame() { engine.RunFrame(1.0 / 60, true); }
    void Tap(const char* name)
    {
        engine.Layout();
        ui::Vec2 c = engine.FindNode(name)->worldRect.Centre();
        engine.PointerDown(c);
        engine.PointerUp(c);
        Frame();
    }
    MapResources resources;
    app::Engine engine;
    std::vector<std::string> log;
    int sink = 0;
};

} // namespace

TEST_F(EngineFrames, ScreenControllerIsCreatedAtLoadAndStartsThatFrame)
{
    engine.Load("First");
    EXPECT_TRUE(calls.empty()) << "a load takes effect at the next frame";
    Frame();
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
    platform::PostToMainThread([this] { engine.FindNode("inner")->SetActive(true); });
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string> { "inner awake", "inner enable", "outer update", "outer tick" }));
    calls.clear();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string> { "outer update", "inner start", "outer tick" }));
    calls.clear();
    engine.FindNode("inner")->SetActive(false);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string> { "inner disable", "outer update", "outer tick" }))
        << "a hidden controller gets no frames and no routine steps";
}

TEST_F(EngineFrames, LoadingAnotherScreenEndsTheOldOneWithItsRoutines)
{
    engine.Load("First");
    Frame();
    Tap("pokeButton");
    calls.clear();
    platform::PostToMainThread([] { app::TheEngine()->Load("Second"); });
    Frame(); // The request is made during this frame...
    EXPECT_EQ(engine.CurrentName(), "First");
    calls.clear();
    Frame(); // ...and takes effect at the next one.
    EXPECT_EQ(engine.CurrentName(), "Second");
    EXPECT_EQ(calls, (std::vector<std::string> { "inner awake", "inner enable", "inner start" }));
}

TEST_F(EngineFrames, TapsReachOperationsAndDisabledButtonsTakeThemSilently)
{
    engine.Load("First");
    Frame();
    calls.clear();
    Tap("pokeButton");
    EXPECT_EQ(calls.front(), "outer poke");
    calls.clear();
    Tap("disabledButton");
    EXPECT_EQ(calls, (std::vector<std::string> { "outer update", "outer tick" }));
    Tap("strayButton");
    bool logged = false;
    for (auto& l : log)
        logged = logged || l.find("unknown operation 'Nowhere'") != std::string::npos;
    EXPECT_TRUE(logged);
}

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
