// MenuWorld.h — the main menu running in-process: an engine with a memory store, packaged resources
// (a fixture word list first), recorded sounds and links, and whichever Android and analytics fakes a
// test installs.
#pragma once

#include "content/GlobalData.h"
#include "engine/Engine.h"
#include "menus/GameMenu.h"
#include "menus/LevelSelection.h"
#include "menus/MenuScreens.h"
#include "platform/Audio.h"
#include "platform/FileResourceStore.h"
#include "platform/GameTime.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/System.h"
#include "platform/store/MemoryPreferenceStore.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace menutest {

// Sounds as the driver's journal reads them.
class RecordedAudio final : public platform::Audio, public platform::AudioSource {
public:
    // One object is both the audio and its source, so music, stops and one-shot clips land in a
    // single list in the order they happened.
    platform::AudioSource& ScreenSource() override { return *this; }
    // Kept so that Play can say whose music started, as in "music MainMenu".
    void OnScreenLoaded(std::string_view name) override { screen = std::string(name); }
    void SetMusic(std::string_view) override { }
    void Play() override
    {
        playing = true;
        sounds.push_back("music " + screen);
    }
    void Stop() override
    {
        playing = false;
        sounds.push_back("stop");
    }
    bool IsPlaying() const override { return playing; }
    void PlayOneShot(std::string_view clip) override { sounds.push_back("play " + std::string(clip)); }
    std::vector<std::string> sounds;
    std::string screen;
    bool playing = false;
};

class RecordedSystem final : public platform::System {
public:
    void OpenUrl(std::string_view url) override { links.emplace_back(url); }
    // Only sets a flag, so the test process runs on and HasEnded can be checked.
    void Quit() override { ended = true; }
    bool HasEnded() const override { return ended; }
    void SetRunInBackground(bool run) override { background = run; }
    bool RunsInBackground() const override { return background; }
    std::vector<std::string> links;
    bool ended = false;
    bool background = false;
};

// Open must be called by the test itself, since SetUp only clears state. The services hold plain
// pointers to members of this fixture, so these have to stay alive until TearDown has shut the
// engine down and installed empty services.
class MenuWorld : public ::testing::Test {
protected:
    // `list` is a fixture folder under tests/fixtures/lists, looked up before the packaged assets.
    void Open(const std::string& list = "levels45")
    {
        resources = std::make_unique<platform::FileResourceStore>(std::vector<std::filesystem::path> {
            std::filesystem::path(LETTERLOOM_FIXTURES_DIR) / "lists" / list, LETTERLOOM_ASSETS_DIR });
        settings.analyticsApiKey = "TESTKEY0123456789ABC";
        settings.storePageLink = "https://store.letterloom.example/apps/letterloom";
        settings.developerPageLink = "https://store.letterloom.example/developers/letterloom-studio";
        services.prefs = &prefs;
        services.resources = resources.get();
        services.audio = &audio;
        services.system = &system;
        services.screens = &engine;
        services.settings = &settings;
        // Services and the engine pointer are in place before the first screen loads, so code run
        // by the load can reach them.
        platform::Install(services);
        app::SetTheEngine(&engine);
        RegisterMenuScreens();
        // Hooked up before Load, otherwise the recorded audio would miss the name of the first
        // screen.
        engine.onScreenLoaded = [this](std::string_view name) { audio.OnScreenLoaded(name); };
        engine.Load("MainMenu");
        Frame();
    }
    void SetUp() override
    {
        // Time, input, posted work and the menu's statics belong to the process, not to the
        // fixture, so an earlier test in the same run could leave values behind.
        platform::GameTime::Reset();
        platform::Input::Reset();
        platform::DiscardPostedWork();
        ResetStatics();
        sink = platform::Log::AddSink([this](std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override
    {
        // The sink goes first because it writes into this fixture's log. The engine shuts down
        // while the services are still installed, and work posted up to then is dropped before
        // they are taken away.
        platform::Log::RemoveSink(sink);
        engine.Shutdown();
        platform::DiscardPostedWork();
        platform::Install({});
        ResetStatics();
    }
    static void ResetStatics()
    {
        GameMenu::isQuitActive = GameMenu::isMoreGamesActive = GameMenu::isLevelActive = false;
        // The one flag here whose starting value is true.
        GameMenu::isFullCompleted = true;
        GameMenu::wordsToShow.clear();
        GameMenu::allWords.clear();
        GameMenu::playCount = 0;
        GlobalData::levels.clear();
        GlobalData::level = GlobalData::nextLevel = 0;
    }

    // A fixed step keeps game time independent of the machine's speed: Frames(30) is half a
    // second.
    void Frame() { engine.RunFrame(1.0 / 60, true); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // A player's tap on the first shown node whose button calls `operation`.
    void TapOperation(std::string_view operation)
    {
        engine.Layout();
        ui::Node* target = FindButton(*engine.Root(), operation);
        // A failed ASSERT returns from this helper only, so the calling test goes on without the
        // tap having been made.
        ASSERT_NE(target, nullptr) << "no shown control calls " << operation;
        Tap(*target);
    }
    void Tap(ui::Node& node)
    {
        // The tap is aimed at a point taken from worldRect, so the layout has to be current first.
        // The engine gets the point and not the node, and the frame afterwards lets the tap take
        // effect.
        engine.Layout();
        ui::Vec2 c = node.worldRect.Centre();
        engine.PointerDown(c);
        engine.PointerUp(c);
        Frame();
    }
    static ui::Node* FindButton(ui::Node& node, std::string_view operation)
    {
        // A hidden node ends the search of its whole branch, so a button under a closed panel is
        // not found even if it is active itself.
        if (!node.ActiveSelf())
            return nullptr;
        // A parent is tested before its children and children in order, so the first match wins
        // when several buttons call the same operation.
        if (node.button && node.button->onTap == operation)
            return &node;
        for (auto& c : node.Children())
            if (ui::Node* found = FindButton(*c, operation))
                return found;
        return nullptr;
    }
    GameMenu& Menu() { return *GameMenu::Instance; }
    LevelSelection* Page()
    {
        ui::Node* level = engine.FindNode("level");
        // Null when there is no node named "level" or it has no LevelSelection, so tests should
        // check the result before using it.
        return level ? level->GetBehaviour<LevelSelection>() : nullptr;
    }
    bool Logged(std::string_view part) const
    {
        for (auto& line : log)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    platform::MemoryPreferenceStore prefs;
    std::unique_ptr<platform::FileResourceStore> resources;
    RecordedAudio audio;
    RecordedSystem system;
    platform::Settings settings;
    platform::Services services;
    app::Engine engine;
    std::vector<std::string> log;
    int sink = 0;
};

} // namespace menutest
