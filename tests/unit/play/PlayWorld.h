// PlayWorld.h — the play screen running in-process: an engine on the shipped GamePlay layout with a
// fixture word list, a memory store, recorded sounds, a hosted Android runtime and a set network.
#pragma once

#include "content/GlobalData.h"
#include "content/WordsJson.h"
#include "engine/Engine.h"
#include "menus/GameMenu.h"
#include "platform/Audio.h"
#include "platform/FileResourceStore.h"
#include "platform/GameTime.h"
#include "platform/Input.h"
#include "platform/Journal.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/System.h"
#include "platform/standins/HostedAndroid.h"
#include "platform/standins/SystemNetwork.h"
#include "platform/store/MemoryPreferenceStore.h"
#include "play/NewGameManager.h"
#include "play/NewLetterSlot.h"
#include "play/PlayScreen.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace playtest {

// Sounds as the driver's journal reads them.
class RecordedAudio final : public platform::Audio, public platform::AudioSource {
public:
    // The same object is both the player and its source, so calls made through either one land in
    // one `sounds` list, in call order.
    platform::AudioSource& ScreenSource() override { return *this; }
    void OnScreenLoaded(std::string_view name) override { screen = std::string(name); }
    void SetMusic(std::string_view clip) override { music = std::string(clip); }
    // The entry carries the screen's name, not the clip's: on GamePlay it reads "music GamePlay".
    // The clip given to SetMusic is kept apart in `music`.
    void Play() override { sounds.push_back("music " + screen); }
    void Stop() override { sounds.push_back("stop"); }
    // Stays false even after Play, so code that asks first always finds silence.
    bool IsPlaying() const override { return false; }
    void PlayOneShot(std::string_view clip) override { sounds.push_back("play " + std::string(clip)); }
    std::vector<std::string> sounds;
    std::string screen, music;
};

class QuietSystem final : public platform::System {
public:
    void OpenUrl(std::string_view) override { }
    void Quit() override { }
    bool HasEnded() const override { return false; }
    void SetRunInBackground(bool run) override { background = run; }
    bool RunsInBackground() const override { return background; }
    bool background = true;
};

class PlayWorld : public ::testing::Test {
protected:
    // Clears process-wide state before each test, because an earlier test in the same process may
    // have left clocks, input, posted work or statics behind. The fixed seed makes random draws
    // repeat from run to run.
    void SetUp() override
    {
        platform::GameTime::Reset();
        platform::Input::Reset();
        platform::DiscardPostedWork();
        platform::SeedSource::UseFixedSeed(1);
        ResetStatics();
        platform::TheJournal().Clear();
        platform::TheJournal().recording = true;
        // The sink captures `this`, so TearDown has to remove it before the fixture and its `log`
        // go away.
        sink = platform::Log::AddSink([this](std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override
    {
        platform::Log::RemoveSink(sink);
        // The engine shuts down while the services are still installed, so whatever runs during
        // the shutdown can still reach them. Only then does Install({}) drop the pointers to this
        // fixture's members.
        engine.Shutdown();
        platform::DiscardPostedWork();
        platform::Install({});
        platform::TheJournal().Clear();
        platform::TheJournal().recording = false;
        platform::SeedSource::UseClock();
        ResetStatics();
    }
    // Runs at both ends of a test: before it, to start from known values, and after it, so that
    // tests outside this fixture do not inherit a level or word list.
    static void ResetStatics()
    {
        NewGameManager::ResetStatics();
        GameMenu::wordsToShow.clear();
        GlobalData::levels.clear();
        GlobalData::level = GlobalData::nextLevel = 0;
        WordsJson::showedId.clear();
    }

    // Opens GamePlay on `level` of the fixture list tests/fixtures/lists/<list>, as the menus would,
    // and runs its first frame. Level 1 counts as won, so the information popup stays away.
    NewGameManager& Open(const std::string& list, int level, bool androidPresent = true)
    {
        // The fixture's folder supplies the word list, and the shipped assets supply the rest,
        // such as the GamePlay layout.
        resources = std::make_unique<platform::FileResourceStore>(std::vector<std::filesystem::path> {
            std::filesystem::path(LETTERLOOM_FIXTURES_DIR) / "lists" / list, LETTERLOOM_ASSETS_DIR });
        android = static_cast<platform::HostedAndroid*>(
            engine.AddAppObject(std::make_unique<platform::HostedAndroid>(androidPresent)));
        network.Override(platform::Reachability::ViaLocalAreaNetwork);
        prefs.SetInt("Sound", 1);
        services.prefs = &prefs;
        services.resources = resources.get();
        services.audio = &audio;
        services.network = &network;
        services.android = android;
        services.system = &system;
        services.screens = &engine;
        services.settings = &settings;
        // Everything above has to be filled in by now, and GetWords below needs the installed
        // resources to find the list.
        platform::Install(services);
        app::SetTheEngine(&engine);
        RegisterPlayScreen();
        // Has to be set before Load, or the recorder would miss the name of the screen and log its
        // music without one.
        engine.onScreenLoaded = [this](std::string_view name) { audio.OnScreenLoaded(name); };
        GlobalData::levels = WordsJson::GetWords();
        GlobalData::nextLevel = 2;
        GlobalData::level = level;
        engine.Load("GamePlay");
        Frame();
        EXPECT_NE(NewGameManager::Instance, nullptr);
        return *NewGameManager::Instance;
    }

    // Each frame advances the game by a fixed 1/60 s, so timing in tests does not depend on the
    // speed of the machine.
    void Frame() { engine.RunFrame(1.0 / 60, true); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Adding 0.5 rounds to the nearest frame: 0.25 s gives 15.5, cut to 15 frames. It also keeps a
    // product a hair under a whole number from losing a frame.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    // The slots of a row in its current order.
    static std::vector<NewLetterSlot*> Row(ui::Node* row)
    {
        // Entry i belongs to child i, so an index into the result is also a place in the row.
        std::vector<NewLetterSlot*> slots;
        for (auto& c : row->Children())
            slots.push_back(c->GetBehaviour<NewLetterSlot>());
        return slots;
    }
    // Spells `word` (lower case) through the tap handlers, letter by letter, left to right.
    static void Spell(NewGameManager& m, std::string_view word)
    {
        auto answers = Row(m.answerContent);
        for (std::size_t i = 0; i < word.size(); ++i) {
            const std::string letter(1, static_cast<char>(word[i] - 'a' + 'A'));
            // The row is read afresh for each letter and crossed slots are passed over, so the
            // second P of "apple" takes the other P tile.
            for (NewLetterSlot* q : Row(m.questionContent))
                if (!q->isCrossed && q->questionBlock.Letter() == letter) {
                    m.OnQuestionBlockTapped(*q);
                    break;
                }
            m.OnAnswerBlockTapped(*answers[i]);
        }
    }
    // Matches part of a line, among all lines logged since SetUp.
    bool Logged(std::string_view part) const
    {
        for (auto& line : log)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Declared first and so destroyed last, after the members its services point to. TearDown
    // therefore shuts it down explicitly while they still exist.
    app::Engine engine;
    platform::MemoryPreferenceStore prefs;
    std::unique_ptr<platform::FileResourceStore> resources;
    platform::HostedAndroid* android = nullptr; // Owned by the engine, as an application-wide object.
    platform::SystemNetwork network;
    RecordedAudio audio;
    QuietSystem system;
    platform::Settings settings;
    platform::Services services;
    std::vector<std::string> log;
    int sink = 0;
};

} // namespace playtest
