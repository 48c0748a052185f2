// TestWorld.cpp — setting the test world up and down, opening screens in it, and the player's taps.
#include "TestWorld.h"

#include "game/content/WordsJson.h"
#include "game/core/Input.h"
#include "game/core/Log.h"
#include "game/core/Random.h"
#include "game/menus/MenuScreens.h"
#include "game/play/PlayScreen.h"

#include <memory>

namespace testworld {

// Setting up goes from process-wide state to the services and last the log sink, so nothing an
// earlier test left queued or set reaches this one. No screen is loaded here.
void TestWorld::SetUp()
{
    platform::GameTime::Reset();
    platform::Input::Reset();
    platform::DiscardPostedWork();
    ui::Node::FlushDestroyed();
    platform::SeedSource::UseFixedSeed(1);
    ResetStatics();
    platform::TheJournal().Clear();
    platform::TheJournal().recording = true;
    settings.analyticsApiKey = "TESTKEY0123456789ABC";
    settings.storePageLink = "https://store.letterloom.example/apps/letterloom";
    settings.developerPageLink = "https://store.letterloom.example/developers/letterloom-studio";
    settings.banner = { "sim-banner-test-1", "sim-banner-prod-1" };
    settings.interstitial = { "sim-interstitial-test-1", "sim-interstitial-prod-1" };
    settings.rewarded = { "sim-rewarded-test-1", "sim-rewarded-prod-1" };
    settings.adSimulation.latencySeconds = 0.5;
    network.Override(platform::Reachability::ViaLocalAreaNetwork);
    prefs.SetInt("Sound", 1); // As the first visit to the menu leaves it.
    // Services holds plain pointers to members of this fixture, which is why TearDown installs an
    // empty set before they die. The android pointer stays null here, and Start takes that as
    // leave to create the hosted runtime.
    services.prefs = &prefs;
    services.resources = &resources;
    services.audio = &audio;
    services.network = &network;
    services.ads = &ads;
    services.system = &system;
    services.screens = &engine;
    services.settings = &settings;
    platform::Install(services);
    engine.onScreenLoaded = [this](std::string_view name) { audio.OnScreenLoaded(name); };
    sink = platform::Log::AddSink([this](std::string_view line) { log.emplace_back(line); });
}

// The sink goes first because its lambda captures this fixture; lines written during the shutdown
// are therefore not in the captured log. The engine ends while the services are still installed,
// and only then is posted work dropped, including what the shutdown itself posted.
void TestWorld::TearDown()
{
    platform::Log::RemoveSink(sink);
    engine.Shutdown();
    platform::DiscardPostedWork();
    platform::Install({});
    platform::TheJournal().Clear();
    platform::TheJournal().recording = false;
    platform::SeedSource::UseClock();
    platform::GameTime::Reset();
    ResetStatics();
}

// Runs on both sides of a test. The Instance pointers are only set to null, never deleted, so in
// TearDown this has to follow the engine's shutdown, which ends the objects the engine owns.
void TestWorld::ResetStatics()
{
    NewGameManager::ResetStatics();
    GameMenu::isQuitActive = GameMenu::isMoreGamesActive = GameMenu::isLevelActive = false;
    GameMenu::isFullCompleted = true;
    GameMenu::wordsToShow.clear();
    GameMenu::allWords.clear();
    GameMenu::playCount = 0;
    GlobalData::levels.clear();
    GlobalData::level = GlobalData::nextLevel = 0;
    WordsJson::showedId.clear();
    AdScript::Instance = nullptr;
    ScoreTracker::Instance = nullptr;
}

// The part OpenMenu and OpenPlay share; it loads no screen itself. When a test opens a second
// screen, the runtime made the first time is kept, so a different options.android has no effect by
// then, while seed and network are applied anew.
void TestWorld::Start(const std::string& list, const Options& options)
{
    resources.UseFolders(
        { std::filesystem::path(LETTERLOOM_FIXTURES_DIR) / "lists" / list, LETTERLOOM_ASSETS_DIR });
    platform::SeedSource::UseFixedSeed(options.seed);
    network.Override(
        options.online ? platform::Reachability::ViaLocalAreaNetwork : platform::Reachability::NotReachable);
    // A runtime the test brought stays; otherwise the hosted one, owned by the engine as at launch.
    if (!services.android) {
        // The cast holds because AddAppObject hands back the very object given to it, here a
        // HostedAndroid.
        hostedAndroid = static_cast<platform::HostedAndroid*>(
            engine.AddAppObject(std::make_unique<platform::HostedAndroid>(options.android)));
        services.android = hostedAndroid;
    }
    // Installed again because the runtime was not yet set when SetUp installed the services.
    platform::Install(services);
    app::SetTheEngine(&engine);
    RegisterMenuScreens();
    RegisterPlayScreen();
}

// Load only takes effect at the next frame, so without the Frame call the menu would not exist
// when this returns.
void TestWorld::OpenMenu(const std::string& list, const Options& options)
{
    Start(list, options);
    engine.Load("MainMenu");
    Frame();
}

NewGameManager& TestWorld::OpenPlay(const std::string& list, int level, const Options& options)
{
    Start(list, options);
    GlobalData::levels = WordsJson::GetLevels();
    // With 2 as the next level, level 1 counts as won whichever level is opened.
    GlobalData::nextLevel = 2;
    GlobalData::level = level;
    engine.Load("GamePlay");
    Frame();
    EXPECT_NE(NewGameManager::Instance, nullptr);
    return *NewGameManager::Instance;
}

// The network is set before Launch because the controller makes its first requests at once, ahead
// of the Start inside OpenPlay that sets it again.
NewGameManager& TestWorld::OpenWithAds(const std::string& list, int level)
{
    network.Override(platform::Reachability::ViaLocalAreaNetwork);
    adScript = Launch();
    return OpenPlay(list, level);
}

// Awake is called by hand so that its result decides ownership: on false the script is destroyed
// on return and the caller gets null, otherwise the engine owns it and the returned pointer only
// borrows it.
AdScript* TestWorld::Launch()
{
    auto script = std::make_unique<AdScript>(&settings);
    if (!script->Awake())
        return nullptr;
    return static_cast<AdScript*>(engine.AddAppObject(std::move(script)));
}

void TestWorld::Frame() { engine.RunFrame(1.0 / 60, true); }

void TestWorld::Frames(int n)
{
    for (int i = 0; i < n; ++i)
        Frame();
}

// Rounds to the nearest whole frame, since the cast alone would cut a product just under a whole
// number down by one. 1.2 s gives 72 frames, 0.01 s gives 1 and 0.005 s gives none.
void TestWorld::Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

void TestWorld::TapOperation(std::string_view operation)
{
    engine.Layout();
    ui::Node* target = FindButton(*engine.Root(), operation);
    ASSERT_NE(target, nullptr) << "no shown control calls " << operation;
    Tap(*target);
}

// The layout pass brings worldRect up to date before its centre is used. Press and release share
// one point, so the engine sees no movement and takes it for a tap, not a drag.
void TestWorld::Tap(ui::Node& node)
{
    engine.Layout();
    ui::Vec2 c = node.worldRect.Centre();
    engine.PointerDown(c);
    engine.PointerUp(c);
    Frame();
}

// Skips layout and hit testing and runs no frame afterwards. A button that is not interactable
// ignores the tap without failing the test.
void TestWorld::RaiseTap(ui::Node* node)
{
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(node->button.has_value());
    if (node->button->interactable)
        node->button->onClick.Raise(node);
}

// Searches depth first, a node before its children and earlier siblings first. A hidden node cuts
// off its whole subtree, so ActiveSelf is enough below the starting node; ancestors of that node
// are not looked at.
ui::Node* TestWorld::FindButton(ui::Node& node, std::string_view operation)
{
    if (!node.ActiveSelf())
        return nullptr;
    if (node.button && node.button->onTap == operation)
        return &node;
    for (auto& c : node.Children())
        if (ui::Node* found = FindButton(*c, operation))
            return found;
    return nullptr;
}

LevelSelection* TestWorld::Page()
{
    ui::Node* level = engine.FindNode("level");
    return level ? level->GetBehaviour<LevelSelection>() : nullptr;
}

// Nothing is filtered out, so entry i belongs to child i of the row.
std::vector<NewLetterSlot*> TestWorld::Row(ui::Node* row)
{
    std::vector<NewLetterSlot*> slots;
    for (auto& c : row->Children())
        slots.push_back(c->GetBehaviour<NewLetterSlot>());
    return slots;
}

// The word must not be longer than the answer row, as answers is indexed by letter position. The
// question row is read afresh for each letter, and crossed slots are passed over even when their
// letter matches.
void TestWorld::Spell(NewGameManager& m, std::string_view word)
{
    auto answers = Row(m.answerContent);
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Turns a lower-case letter into the capital the blocks carry: 'c' is 99 - 97 + 65 = 67,
        // 'C'.
        const std::string letter(1, static_cast<char>(word[i] - 'a' + 'A'));
        for (NewLetterSlot* q : Row(m.questionContent))
            if (!q->isCrossed && q->questionBlock.Letter() == letter) {
                m.OnQuestionBlockTapped(*q);
                break;
            }
        m.OnAnswerBlockTapped(*answers[i]);
    }
}

void TestWorld::WinPairsLevel(NewGameManager& m)
{
    // The blocks lie reversed, so block 1 goes to answer 0 and block 0 to answer 1. Both pointers
    // are taken before the first tap, so a later change in the row cannot swap them.
    NewLetterSlot* q1 = Row(m.questionContent)[1];
    NewLetterSlot* q0 = Row(m.questionContent)[0];
    auto answers = Row(m.answerContent);
    m.OnQuestionBlockTapped(*q1);
    m.OnAnswerBlockTapped(*answers[0]);
    m.OnQuestionBlockTapped(*q0);
    m.OnAnswerBlockTapped(*answers[1]);
    Seconds(1.2);
    ASSERT_TRUE(m.isWellDonePanelActive);
}

// False both when the overlay has no such node and when the node or one of its ancestors is
// hidden.
bool TestWorld::Shown(std::string_view name)
{
    ui::Node* n = Overlay(name);
    return n && n->ActiveInHierarchy();
}

// Matches part of a line among everything logged since SetUp, so an early line still counts later
// in the test.
bool TestWorld::Logged(std::string_view part) const
{
    for (auto& line : log)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace testworld
