// TestWorld.h — the game in-process for unit tests: one engine over one set of recorded services, the
// same for every test; what a test varies (fixture list, Android runtime, network, seed) is an option.
#pragma once

#include "WorldFakes.h"
#include "backends/standins/HostedAndroid.h"
#include "backends/standins/SystemNetwork.h"
#include "backends/store/MemoryPreferenceStore.h"
#include "engine/Engine.h"
#include "game/content/GlobalData.h"
#include "game/core/GameTime.h"
#include "game/core/Journal.h"
#include "game/core/MainThread.h"
#include "game/core/Platform.h"
#include "game/core/Settings.h"
#include "game/core/Ui.h"
#include "game/menus/GameMenu.h"
#include "game/menus/LevelSelection.h"
#include "game/play/NewGameManager.h"
#include "game/play/NewLetterSlot.h"
#include "game/services/AdScript.h"
#include "game/services/ScoreTracker.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace testworld {

// What differs between the screens a test opens.
struct Options {
    bool android = true; // The hosted runtime reports Android; false: it answers as a desktop build.
    bool online = true; // The network is reachable (over the local network); false: not reachable.
    std::uint64_t seed = 1; // Every shuffle and pick draws from this fixed seed.
};

// Every test starts from the same world: statics reset, the clock at zero, the journal recording, the
// log captured, and the services installed (memory store, test resources, recorded sounds and links, a
// reachable network, the scripted ads, the engine as the screens). A test that swaps a service sets it in
// `services` and installs again; one that brings its own Android runtime sets `services.android` before
// opening a screen. Nothing runs until a test opens a screen or steps its own objects.
class TestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the main menu over the fixture list tests/fixtures/lists/<list> (looked up before the
    // packaged assets; a name with no folder there means the packaged list) and runs its first frame.
    void OpenMenu(const std::string& list = "levels45", const Options& options = {});
    // Opens GamePlay on `level` of the fixture list, as the menus would, and runs its first frame. Level
    // 1 counts as won, so the information popup stays away.
    NewGameManager& OpenPlay(const std::string& list, int level, const Options& options = {});
    // The same with the ad controller created first, as at launch (its start-up requests are made at once).
    NewGameManager& OpenWithAds(const std::string& list, int level);
    // An ad controller as the launch makes it: added to the engine unless it removed itself (then null).
    AdScript* Launch();

    // Frames of the engine, each 1/60 s.
    void Frame();
    void Frames(int n);
    void Seconds(double s);
    // Frames for objects that live outside any screen, in the frame loop's order: clocks, posted work
    // (step 2), updates (4), routines (5).
    template <class... Objects>
    requires(sizeof...(Objects) > 0) void Frames(int n, Objects&... objects)
    {
        for (int i = 0; i < n; ++i) {
            platform::GameTime::BeginFrame();
            platform::GameTime::AdvanceTick(60);
            platform::RunPostedWork();
            (objects.Update(), ...);
            (objects.ResumeRoutines(), ...);
            ui::Node::FlushDestroyed();
        }
    }

    // A player's tap on the first shown node whose button calls `operation`, and on a node.
    void TapOperation(std::string_view operation);
    void Tap(ui::Node& node);
    // A tap raised on a button directly, as the frame loop delivers it: for overlays no screen lays out.
    static void RaiseTap(ui::Node* node);
    static ui::Node* FindButton(ui::Node& node, std::string_view operation);

    GameMenu& Menu() { return *GameMenu::Instance; }
    // The level page's controller, once the page has been opened.
    LevelSelection* Page();

    // The slots of a row in its current order.
    static std::vector<NewLetterSlot*> Row(ui::Node* row);
    // Spells `word` (lower case) through the tap handlers, letter by letter, left to right.
    static void Spell(NewGameManager& m, std::string_view word);
    // Wins a level of the "pairs" list (one two-letter answer laid out reversed) and waits for the
    // well-done panel.
    void WinPairsLevel(NewGameManager& m);

    ui::Node* Overlay(std::string_view name) { return engine.OverlayRoot().Find(name); }
    bool Shown(std::string_view name);
    bool Logged(std::string_view part) const;

    platform::MemoryPreferenceStore prefs;
    TestResources resources;
    RecordedAudio audio;
    RecordedSystem system;
    platform::SystemNetwork network;
    FakeAds ads;
    platform::Settings settings;
    platform::Services services;
    app::Engine engine;
    platform::HostedAndroid* hostedAndroid = nullptr; // Owned by the engine, as an application-wide object.
    AdScript* adScript = nullptr; // Owned by the engine; set by OpenWithAds.
    std::vector<std::string> log;

private:
    static void ResetStatics();
    void Start(const std::string& list, const Options& options);

    int sink = 0;
};

// The suites keep the names they had when each area set up a world of its own, so that `ctest -R` still
// finds them.
using MenuWorld = TestWorld;
using PlayWorld = TestWorld;
using AdWorld = TestWorld;
using StandInWorld = TestWorld;

} // namespace testworld
