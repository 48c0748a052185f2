// GameMenu.cpp — the main menu's start-up, Back key, sound switch, quit prompt, levels and Play.
#include "game/menus/GameMenu.h"

#include "game/content/Catalogue.h"
#include "game/content/GlobalData.h"
#include "game/content/LevelRecord.h"
#include "game/content/PrefKeys.h"
#include "game/content/WordsJson.h"
#include "game/core/AnalyticsService.h"
#include "game/core/Audio.h"
#include "game/core/DumpWriter.h"
#include "game/core/Input.h"
#include "game/core/Log.h"
#include "game/core/Panel.h"
#include "game/core/Platform.h"
#include "game/core/PreferenceStore.h"
#include "game/core/Settings.h"
#include "game/core/System.h"
#include "game/core/Ui.h"
#include "game/menus/GameBlock.h"
#include "game/menus/MyMessagingListener.h"

#include <algorithm>

namespace {

using platform::Log;

// May be null when the platform has no preference store, so callers test it before use.
platform::PreferenceStore* Prefs() { return platform::Current().prefs; }

void Show(ui::Node* node, bool on)
{
    if (node)
        node->SetActive(on);
}

constexpr double CatalogueMessageSeconds = 3.0;
const ui::Color SwitchOnColour = ui::Color::FromBytes(0x2E, 0xC4, 0xB6);
const ui::Color SwitchOffColour = ui::Color::FromBytes(0x8A, 0x90, 0xA6);

} // namespace

GameMenu::GameMenu() = default;

// The check matters when another menu has already registered itself in Awake: its pointer must
// survive the end of this one.
GameMenu::~GameMenu()
{
    if (Instance == this)
        Instance = nullptr;
}

void GameMenu::Awake()
{
    // Sound defaults to on only where no value is stored; a stored 0 is a value and stays off.
    if (auto* prefs = Prefs(); prefs && !prefs->GetInt(prefs::Sound))
        prefs->SetInt(prefs::Sound, 1); // Not saved here: the store commits every set.
    Instance = this;
    BindDesignerFields();
    BindOperations();
}

void GameMenu::BindDesignerFields()
{
    ui::Binder bind(*this, GetNode(), "MainMenu");
    moreGames = bind.Node("moreGames", "the more-games list is off");
    quit = bind.Node("quit", "the quit prompt is off");
    level = bind.Node("level", "the level page is off");
    contentMoreGames = bind.Node("contentMoreGames", "the more-games list is off");
    gameBlockTemplate = bind.Node("gameBlockTemplate", "the more-games list is off");
    scrollRect = bind.Node("scrollRect", "scrolling the more-games list is off");
    catalogueMessage = bind.Node("catalogueMessage", "the missing-puzzles message is off");
    soundOnOffText = bind.Label("soundOnOffText", "the sound label is off");
    soundButton = bind.Node<ui::Image>("soundButton", "the sound switch's colour is off");
    soundIcon = bind.Node<ui::Image>("soundIcon", "the sound switch's icon is off");
    playLevelText = bind.Label("playLevelText", "the level caption of Play is off");
    // Without an audio service audioSource stays null, and the sound methods test for that. The
    // music is set here so that PlayBgm, first called from Start, has something to play.
    if (auto* audio = platform::Current().audio) {
        audioSource = &audio->ScreenSource();
        audioSource->SetMusic(menuMusic);
    } else
        Log::Warn("MainMenu: no audio service; the menu is silent");
}

void GameMenu::BindOperations()
{
    Bind("PlayButtonSound", [this] { PlayButtonSound(); });
    Bind("PlayBgm", [this] { PlayBgm(); });
    Bind("StopAudio", [this] { StopAudio(); });
    Bind("ToggleSound", [this] { ToggleSound(); });
    Bind("ShowQuitPopUp", [this] { ShowQuitPopUp(); });
    Bind("HideQuit", [this] { HideQuit(); });
    Bind("Quit", [this] { Quit(); });
    Bind("LoadLevel", [this] { LoadLevel(); });
    Bind("HideLevels", [this] { HideLevels(); });
    Bind("LoadGameScene", [this] { LoadGameScene(); });
    // LoadLevels works on state shared by the class, so unlike the other operations it needs no
    // instance.
    Bind("LoadLevels", [] { LoadLevels(); });
    Bind("SetMoreGames", [this] { SetMoreGames(); });
    Bind("UnsetMoreGames", [this] { UnsetMoreGames(); });
    Bind("ShowMoreGames", [this] { ShowMoreGames(); });
    Bind("HideMoreGames", [this] { HideMoreGames(); });
    Bind("OpenMoreGames", [this] { OpenMoreGames(); });
    Bind("ShareText", [this] { ShareText(); });
    Bind("RateGame", [this] { RateGame(); });
    Bind("ShowSite", [this] { ShowSite(); });
}

// Fills in missing progress values, starts analytics, resets the pages, then loads the levels. The
// order at the end matters: the caption of Play depends on both the loaded list and the settled
// next level.
void GameMenu::Start()
{
    // Missing values are written back at once, so later readers find 0 plays and level 1. Without
    // a store, play starts from level 1 for this session.
    if (auto* prefs = Prefs()) {
        if (auto count = prefs->GetInt(prefs::PlayCount))
            playCount = *count;
        else {
            prefs->SetInt(prefs::PlayCount, 0);
            prefs->Save();
        }
        if (!prefs->GetInt(prefs::NextLevel)) {
            prefs->SetInt(prefs::NextLevel, 1);
            prefs->Save();
        }
        GlobalData::nextLevel = progress::ReadNextLevel(*prefs);
    } else
        GlobalData::nextLevel = 1;

    // Started on every visit; the result is not examined (the menu works the same either way).
    if (auto* analytics = platform::Current().analytics) {
        // The options are set before Start, which is called once they are complete.
        analytics->WithCrashReporting(true)
            .WithLogEnabled(true)
            .WithLogLevel(platform::AnalyticsLogLevel::Verbose)
            .WithMessagingEnabled(true);
        const platform::Settings* settings = platform::Current().settings;
        analytics->Start(settings ? std::string_view(settings->analyticsApiKey) : std::string_view());
        analytics->SetMessagingListener(std::make_unique<MyMessagingListener>());
    }

    // Also brings the sound label and switch into line with the stored setting, not just the
    // music.
    PlayBgm();
    isMoreGamesActive = false;
    Show(moreGames, false);
    isQuitActive = false;
    Show(quit, false);
    Show(level, false);
    isLevelActive = false;
    GlobalData::levels = WordsJson::GetLevels();
    // A win whose unlock never landed counts now, before Play and the level page read the next level.
    if (auto* prefs = Prefs(); prefs && progress::SettleUnsavedWin(*prefs))
        GlobalData::nextLevel = progress::ReadNextLevel(*prefs);

    if (playLevelText) {
        const int levels = static_cast<int>(GlobalData::levels.size());
        // Goes through the same LevelToPlay as LoadGameScene, so the caption names the level that
        // Play will start.
        playLevelText->text = levels == 0
            ? "No puzzles"
            : "Level " + std::to_string(catalogue::LevelToPlay(GlobalData::nextLevel));
    }
}

// Back closes one thing at a time: the more-games list first, then the level page. With neither
// open it toggles the quit prompt, so a second press dismisses the prompt and does not quit. This
// relies on the three flags matching what is shown.
void GameMenu::Update()
{
    if (!platform::Input::GetKeyDown(platform::Key::Back))
        return;
    if (isMoreGamesActive)
        HideMoreGames();
    else if (isLevelActive)
        HideLevels();
    else if (!isQuitActive)
        ShowQuitPopUp();
    else {
        isQuitActive = false;
        Show(quit, false);
    }
}

// A missing store reads as 0, which the callers treat as sound off.
int GameMenu::SoundSetting() const
{
    auto* prefs = Prefs();
    return prefs ? prefs->GetIntOr0(prefs::Sound) : 0;
}

void GameMenu::PlayButtonSound()
{
    if (!audioSource)
        return;
    if (SoundSetting() == 1)
        audioSource->PlayOneShot(buttonClick);
    else
        audioSource->Stop();
}

// Unlike PlayButtonSound, this leaves the source untouched when sound is off.
void GameMenu::PlayLockedSound()
{
    if (audioSource && SoundSetting() == 1)
        audioSource->PlayOneShot(lockedSound);
}

// Applies the stored setting to music, label and switch together. Whoever changes the setting must
// call it afterwards, as FlipSound does.
void GameMenu::PlayBgm()
{
    if (SoundSetting() == 1) {
        if (audioSource)
            audioSource->Play();
        if (soundOnOffText)
            soundOnOffText->text = "<b>ON</b>";
        ShowSoundSwitch(true);
    } else {
        if (soundOnOffText)
            soundOnOffText->text = "<b> OFF</b>";
        ShowSoundSwitch(false);
        StopAudio();
    }
}

void GameMenu::ShowSoundSwitch(bool on)
{
    // Both the component and its image can be absent, and each half of the switch is updated
    // independently of the other.
    if (soundIcon && soundIcon->image)
        soundIcon->image->picture = on ? SoundOnPicture : SoundOffPicture;
    if (soundButton && soundButton->image)
        soundButton->image->color = on ? SwitchOnColour : SwitchOffColour;
}

void GameMenu::StopAudio()
{
    if (audioSource)
        audioSource->Stop();
}

// The click is played under the old setting, before the flip. Switching off is therefore still
// heard, while switching on makes no click.
void GameMenu::ToggleSound()
{
    PlayButtonSound();
    StartRoutine(FlipSound());
}

platform::TimedRoutine GameMenu::FlipSound()
{
    // The short wait gives the click time to sound before StopAudio cuts the source.
    co_await platform::WaitSeconds(0.1);
    if (auto* prefs = Prefs()) {
        if (prefs->GetIntOr0(prefs::Sound) != 0) {
            prefs->SetInt(prefs::Sound, 0);
            StopAudio();
        } else
            prefs->SetInt(prefs::Sound, 1);
    }
    // Runs after the new value is stored because it reads the setting back. Without a store it
    // shows the switch as off.
    PlayBgm();
}

// The flag and the node change together, since Update decides by the flag alone what Back does.
void GameMenu::ShowQuitPopUp()
{
    isQuitActive = true;
    Show(quit, true);
}

void GameMenu::HideQuit()
{
    PlayButtonSound();
    isQuitActive = false;
    Show(quit, false);
}

void GameMenu::Quit()
{
    PlayButtonSound();
    StartRoutine(QuitLater());
}

// Waits so the click can be heard, then stops the audio before asking the system to quit. With no
// system service the menu simply stays open, silent.
platform::TimedRoutine GameMenu::QuitLater()
{
    co_await platform::WaitSeconds(0.1);
    StopAudio();
    if (auto* system = platform::Current().system)
        system->Quit();
}

// The page opens even when the list is empty, so the player sees the message and can still leave
// with Back.
void GameMenu::LoadLevel()
{
    PlayButtonSound();
    Show(level, true);
    isLevelActive = true;
    if (GlobalData::levels.empty())
        ShowCatalogueMessage();
}

void GameMenu::HideLevels()
{
    PlayButtonSound();
    isLevelActive = false;
    Show(level, false);
}

void GameMenu::LoadGameScene()
{
    PlayButtonSound();
    const int levels = static_cast<int>(GlobalData::levels.size());
    if (levels == 0) {
        // There is no level 1 to start: the play screen would open on level 0.
        ShowCatalogueMessage();
        return;
    }
    // Past the end this is the last level, and a number the list skips moves on to the next level; in
    // memory only: "NextLevel" keeps its value.
    GlobalData::nextLevel = catalogue::LevelToPlay(GlobalData::nextLevel);
    // Counted in memory here; this method does not write the count to the store.
    ++playCount;
    // Both level numbers must be in place before the screen is loaded, as the play screen starts
    // from them.
    GlobalData::level = GlobalData::nextLevel;
    if (auto* screens = platform::Current().screens)
        screens->Load("GamePlay");
}

// allWords is replaced on each call, while wordsToShow only gains ids it lacks. Ids 1, 2, 2, 3
// give 1, 2, 3, and calling again with the same list adds nothing. An id that has left the list
// stays in wordsToShow.
void GameMenu::LoadLevels()
{
    allWords = WordsJson::GetLevels();
    for (const LevelEntry& word : allWords)
        if (std::find(wordsToShow.begin(), wordsToShow.end(), word.id) == wordsToShow.end())
            wordsToShow.push_back(word.id);
    isFullCompleted = false;
}

int GameMenu::GetWordCountDet() const
{
    auto* prefs = Prefs();
    return prefs ? progress::GetGamePercent(*prefs, GlobalData::nextLevel) : 0;
}

void GameMenu::ShowCatalogueMessage()
{
    Log::Warn("MainMenu: the puzzle list is empty or unreadable; no level can start");
    if (!catalogueMessage)
        return;
    catalogueMessage->SetActive(true);
    // An earlier countdown is stopped so that it cannot hide the new message too soon. Asked for
    // again after 2 seconds, the message goes at 5 seconds, not at 3.
    StopRoutine(messageRoutine);
    messageRoutine = StartRoutine(HideCatalogueMessage());
}

platform::TimedRoutine GameMenu::HideCatalogueMessage()
{
    co_await platform::WaitSeconds(CatalogueMessageSeconds);
    Show(catalogueMessage, false);
}

// Writes two sections, the menu's state and its more-games entries, into an object the caller has
// already opened. Begin and end calls must stay paired.
void GameMenu::Dump(platform::DumpWriter& out) const
{
    out.Key("menu");
    out.BeginObject();
    out.Field("isQuitActive", isQuitActive);
    out.Field("isLevelActive", isLevelActive);
    out.Field("isMoreGamesActive", isMoreGamesActive);
    out.Field("isFullCompleted", isFullCompleted);
    out.Field("playCount", playCount);
    out.Key("wordsToShow");
    out.BeginArray();
    for (int id : wordsToShow)
        out.Int(id);
    out.EndArray();
    out.Key("allWords");
    out.BeginArray();
    for (const LevelEntry& word : allWords)
        out.Int(word.id);
    out.EndArray();
    out.Field("isProcessing", isProcessing);
    out.Field("isFocus", isFocus);
    out.Field("isMoreGamesClicked", isMoreGamesClicked);
    out.EndObject();

    out.Key("games");
    out.BeginArray();
    for (const auto& block : gameBlocks) {
        out.BeginObject();
        // A missing label is written as empty text, so each entry keeps the same three fields and
        // its place in the list.
        out.Field("gameName", block->gameName ? block->gameName->text : std::string());
        const ui::Label* tag = block->gameTag ? block->gameTag->Get<ui::Label>() : nullptr;
        out.Field("gameTag", tag ? tag->text : std::string());
        out.Field("gameUrl", block->gameUrl);
        out.EndObject();
    }
    out.EndArray();
}

// Gives the node of a more-games entry by its position, in the order Dump lists them. Another kind
// or an index outside the list gives null; the negative check must come before the cast to an
// unsigned type.
ui::Node* GameMenu::DriverTarget(std::string_view kind, int index)
{
    if (kind != "game" || index < 0 || index >= static_cast<int>(gameBlocks.size()))
        return nullptr;
    return &gameBlocks[static_cast<std::size_t>(index)]->GetNode();
}
