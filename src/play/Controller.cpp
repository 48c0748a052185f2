// Controller.cpp — the play screen's creation step, first frame, frame update and small services.
#include "content/Catalogue.h"
#include "content/GlobalData.h"
#include "content/PrefKeys.h"
#include "platform/Audio.h"
#include "platform/GameTime.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/System.h"
#include "play/NewGameManager.h"
#include "services/AdScript.h"
#include "services/ScoreTracker.h"

#include <memory>

// Brings up the play screen and runs it frame by frame. Awake binds the layout's nodes and the
// named operations, then publishes the screen through Instance and subscribes to services; Start
// resets the state of a run and hands over to SetFindingWordGame. Update then settles a pending
// reward, takes keys, switches the pause and refreshes the small texts. LoadNextLevel leaves a won
// level and goes through SetFindingWordGame again, or shows the congratulations when no level
// follows. Missing nodes are logged as they are bound and leave null pointers behind, so later
// code has to test them.
const char* GameStateName(GameState state)
{
    switch (state) {
    case GameState::Init:
        return "Init";
    case GameState::Playing:
        return "Playing";
    case GameState::Paused:
        return "Paused";
    case GameState::Solved:
        return "Solved";
    case GameState::ImageShowing:
        return "ImageShowing";
    case GameState::GameOver:
        return "GameOver";
    }
    // Reached only by a value outside the cases above, such as one cast from an integer.
    return "Init";
}

NewGameManager::NewGameManager() = default;

NewGameManager::~NewGameManager()
{
    UnsubscribeFromServices();
    // Another screen may have run Awake and taken over Instance before this one is destroyed; its
    // Instance and letter taker must then stay. When this screen is still the current one, the
    // taker has to go, because its lambda captures this.
    if (Instance == this) {
        Instance = nullptr;
        platform::Input::SetLetterTaker(nullptr);
    }
}

// These members are static and outlive any one screen, so without this call the values of an
// earlier run would carry over. currentId goes to -1, the value GetIdForWord also returns when
// there is no word to draw.
void NewGameManager::ResetStatics()
{
    Instance = nullptr;
    gameState = GameState::Init;
    isPaused = false;
    isGameOver = false;
    HintsGiven = 0;
    FreeHints = 1;
    TotalHints = 7;
    LevelCountBetweenAd = 5;
    isBlinking = false;
    isRemoving = false;
    isGameReloaded = false;
    currentId = -1;
    TotalWordPuzzles = 0;
}

platform::PreferenceStore* NewGameManager::Prefs() { return platform::Current().prefs; }

namespace {

// Returns null after the warning instead of stopping, so the caller goes on without that node.
// whatStops completes the log line with the part of the screen that is lost.
ui::Node* Need(ui::Node& root, std::string_view name, std::string_view whatStops)
{
    ui::Node* node = root.Find(name);
    if (!node)
        platform::Log::Warn("GamePlay: layout has no '" + std::string(name) + "'; " + std::string(whatStops));
    return node;
}

ui::Label* NeedLabel(ui::Node& root, std::string_view name, std::string_view whatStops)
{
    ui::Node* node = Need(root, name, whatStops);
    // The node is tested first so that a missing node gives only the warning from Need, and this
    // one is kept for a node that exists but carries no label.
    if (node && !node->label) {
        platform::Log::Warn("GamePlay: '" + std::string(name) + "' has no label; " + std::string(whatStops));
        return nullptr;
    }
    return node ? &*node->label : nullptr;
}

} // namespace

void NewGameManager::BindDesignerFields(ui::Node& root)
{
    letterSlotTemplate = Need(root, "letterSlotTemplate", "no board is laid out");
    questionContent = Need(root, "questionContent", "no board is laid out");
    answerContent = Need(root, "answerContent", "no board is laid out");
    levelText = Need(root, "levelText", "the level title is not shown");
    ui::BindPanels(panels, root, "GamePlay");
    hintButton = Need(root, "hintButton", "the hint button is not switched");
    sound = Need(root, "sound", "the sound icon is not shown");
    gamePlay = Need(root, "gamePlay", "the pause icon is not shown");
    resultMark = Need(root, "resultMark", "the flash shows no tick or cross");
    completeGame = NeedLabel(root, "completeGame", "the progress counter is not shown");
    completedGame = NeedLabel(root, "completedGame", "the progress counter is not shown");
    completedPercent = NeedLabel(root, "completedPercent", "the progress counter is not shown");
    counterText = NeedLabel(root, "counterText", "the progress counter is not shown");
    NetText = NeedLabel(root, "NetText", "the network line is not shown");
    CountText = NeedLabel(root, "CountText", "the count line is not shown");
    meaningBlockTemplate = Need(root, "meaningBlockTemplate", "the meanings pages are not built");
    paginationToggleTemplate = Need(root, "paginationToggleTemplate", "the meanings pages are not built");
    meaningBlockScrollRect = Need(root, "meaningBlockScrollRect", "the meanings pages are not built");
    paginationToggle = Need(root, "paginationToggle", "the meanings pages are not built");
    foundWordsArea = Need(root, "foundWordsArea", "the found words are not shown");
    foundWordTemplate = Need(root, "foundWordTemplate", "the found words are not shown");
    infoText = Need(root, "infoText", "the key map is not shown");
    pauseNote = NeedLabel(root, "pauseNote", "a restart is not confirmed on the pause panel");
    // The layout's own wording and colour are copied at binding time, before later code can change
    // the label, so that they remain available afterwards.
    if (pauseNote) {
        pauseNoteText = pauseNote->text;
        pauseNoteColor = pauseNote->color;
    }
    keyMap = Need(root, "keyMap", "the key map is not shown");
}

// Each operation is bound under the exact name of its method as a string, which the compiler does
// not check against the method when either is renamed. The lambdas capture this, so none may run
// after the screen is destroyed.
void NewGameManager::BindOperations()
{
    Bind("ShowInformationPopup", [this] { ShowInformationPopup(); });
    Bind("HideInformationPopup", [this] { HideInformationPopup(); });
    Bind("LoadNextLevel", [this] { LoadNextLevel(); });
    Bind("ShowOhNoPopup", [this] { ShowOhNoPopup(); });
    Bind("ToggleSound", [this] { ToggleSound(); });
    Bind("StopAudio", [this] { StopAudio(); });
    Bind("OnHintButtonTap", [this] { OnHintButtonTap(); });
    Bind("AdAfterFreeHints", [this] { AdAfterFreeHints(); });
    Bind("ResumeGameIfNoInternet", [this] { ResumeGameIfNoInternet(); });
    Bind("Shuffle", [this] { Shuffle(); });
    Bind("ShowMeaningBlocks", [this] { ShowMeaningBlocks(); });
    Bind("HideMeaningBlocks", [this] { HideMeaningBlocks(); });
    Bind("OnResumeButtonTap", [this] { OnResumeButtonTap(); });
    Bind("SetResumeButton", [this] { SetResumeButton(); });
    Bind("HomeButtonHandler", [this] { HomeButtonHandler(); });
    Bind("PuzzleRestart", [this] { PuzzleRestart(); });
    Bind("ReGameButtonHandler", [this] { ReGameButtonHandler(); });
    Bind("CheckForReview", [this] { CheckForReview(); });
    Bind("RateGame", [this] { RateGame(); });
    Bind("HideRateUsPanel", [this] { HideRateUsPanel(); });
}

void NewGameManager::Awake()
{
    BindDesignerFields(GetNode());
    BindOperations();
    if (auto* system = platform::Current().system)
        system->SetRunInBackground(false);
    gameState = GameState::Init;
    // Only a missing key is written here, so a stored value lasts until Start, which writes 1
    // whatever was there.
    if (auto* prefs = Prefs(); prefs && !prefs->HasKey(prefs::PauseResume))
        prefs->SetInt(prefs::PauseResume, 1);
    Instance = this;
    // The physical P key types a P only where the board would take it now.
    platform::Input::SetLetterTaker([this](char letter) { return WouldTakeLetter(letter); });
    // The ad controller's companion lives with this screen whatever the layout holds: a closed
    // interstitial starts the level counter again only while one is there.
    if (!GetNode().GetBehaviour<ScoreTracker>())
        GetNode().AddBehaviour(std::make_unique<ScoreTracker>())->Awake();
    // The destructor undoes this with UnsubscribeFromServices.
    SubscribeToServices();
}

void NewGameManager::Start()
{
    if (auto* audio = platform::Current().audio) {
        audioSource = &audio->ScreenSource();
        audioSource->SetMusic(musicClip);
    }
    if (auto* prefs = Prefs())
        prefs->SetInt(prefs::PauseResume, 1);
    isPaused = false;
    isGameOver = false;
    // Set to false before CheckNetConnection is started below, so the reset cannot overwrite what
    // that routine finds.
    isNetAvailable = false;
    gameState = GameState::Playing;
    ui::HidePanelsAtStart(panels);
    isBlinking = false;
    SetSoundButton();
    // The time scale belongs to the game clock and not to this screen, so a pause left by an
    // earlier screen would persist. Update also takes any scale other than 1 as paused.
    platform::GameTime::SetTimeScale(1);
    HintsGiven = 0;
    expectedStrings.clear();
    answersToShow.clear();
    answersShowed.clear();
    currentQnsSlot = nullptr;
    currentAnsSlot = nullptr;
    previousAnsSlot = nullptr;
    platform::Input::SetMultiTouchEnabled(false);
    StartRoutine(CheckNetConnection());
    fadeWhiteColor = ui::Color::FromBytes(255, 255, 255, 182);
    lerpedColor = ui::Color { 1, 1, 1, 1 };

    // The level must be one of the list; the menus see to it, but a stale or hand-made start must not
    // read past the list.
    const int level = GlobalData::level;
    if (const LevelEntry* w = catalogue::FindLevel(level)) {
        // Both conditions must hold: nextLevel is 1 and this level's progress is still 0 percent.
        // A level already begun opens without the popup.
        if (GlobalData::nextLevel == 1 && GetGamePercent(w->id) == 0)
            ShowInformationPopup();
    } else
        platform::Log::Warn("GamePlay: level " + std::to_string(level) + " is outside the word list of "
            + std::to_string(GlobalData::levels.size()) + " levels; no information popup");
    // Comes last because the flags, answer lists and slot pointers must be reset before the board
    // is set up. It also runs when the level was not found, since that case skips only the popup.
    SetFindingWordGame();
}

void NewGameManager::Update()
{
    // A paid-out reward waits, pending, until the board can take its letter: not while a tested row is
    // still flashing or going back, and never once the board is gone or every answer is found.
    if (isRewardEarned && CanTakeHint()) {
        // The frame ends after this, so keys, the pause switch and the texts below wait for the
        // next one.
        ContinueGame();
        isRewardEarned = false;
        return;
    }
    TakeKeys();
    if (platform::Input::GetKeyUp(platform::Key::P)) {
        // The choice rests on the clock itself: at scale 1 the key pauses, while at 0 or 0.5 it
        // resumes.
        if (platform::GameTime::TimeScale() != 1)
            ResumeGame();
        else
            PauseGame();
    }
    // Back acts on the press, where P acts on the release. It does nothing after game over or
    // while one of the listed panels is active, so it cannot switch the pause underneath them.
    if (platform::Input::GetKeyDown(platform::Key::Back) && !isGameOver && !isWellDonePanelActive
        && !isOhNoPanelActive && !isAdHintPanelActive && !isCommingSoonPanelActive && !isMeaningPanelActive
        && !isInformationPanelActive) {
        if (isPaused)
            ResumeGame();
        else
            PauseGame();
    }
    if (NetText)
        NetText->text = isNetAvailable ? "Net True" : "Net False";
    // Shows how many ids GetIdForWord can still draw from.
    if (CountText)
        CountText->text = "ToShow " + std::to_string(PuzzleIds::wordsToShow.size());
    ShowHintPrice();
}

void NewGameManager::ShowInformationPopup()
{
    ShowKeyMap();
    InformationPanel.Show();
    EaseInPanel(InformationPanel);
}

void NewGameManager::HideInformationPopup()
{
    PlayButtonSound();
    InformationPanel.Hide();
}

void NewGameManager::LoadNextLevel()
{
    // Only a won level can be left, and only once: a second continue, rate or close would skip a level
    // and lay a second board over the first.
    if (moveOn == MoveOn::Nothing)
        return;
    // Cleared before any other work, so that a repeated call, even one made from within the calls
    // below, stops at the test above.
    moveOn = MoveOn::Nothing;
    // Counting the level hides the result panels, or, on an interstitial turn, keeps them under the ad.
    if (AdScript* ads = AdScript::Instance)
        ads->LevelsPlayedSinceAd(ads->LevelsPlayedSinceAd() + 1);
    else {
        platform::Log::Warn("GamePlay: no ad controller counts the level; the result panels are hidden");
        RemoveWinLoosePopus();
    }
    // The next level by number; a number the list skips is passed over.
    if (const int next = catalogue::LevelAfter(GlobalData::level)) {
        // With levels 1, 2 and 4 in the list, leaving level 2 sets 4 here. The shown answers and
        // meaning blocks of the old level are cleared before SetFindingWordGame starts the new
        // one.
        GlobalData::level = next;
        answersShowed.clear();
        UnsetMeaningBlocks();
        PlayButtonSound();
        SetFindingWordGame();
    } else {
        // No later level exists, so GlobalData::level and the shown answers stay as they are.
        PlayButtonSound();
        ShowCongratsPopup();
    }
}

void NewGameManager::RemoveWinLoosePopus()
{
    // A screen that is no longer the current one leaves the panels alone.
    if (Instance != this)
        return;
    WellDonePanel.Hide();
    OhNoPanel.Hide();
}

// Draws a random id from wordsToShow, or gives -1 when the list is empty. The id stays in the
// list, so until other code removes it the same one can be drawn again.
int NewGameManager::GetIdForWord()
{
    const int n = static_cast<int>(PuzzleIds::wordsToShow.size());
    if (n < 1)
        return -1;
    // The index must stay below n: with three ids, only 0, 1 and 2 are valid.
    return PuzzleIds::wordsToShow[static_cast<std::size_t>(platform::SharedRandom().Range(0, n))];
}

// Leaves wordObject empty in two cases, each of which shows the congratulations: no id is left,
// and currentId is -1, or the drawn id has no word, and currentId keeps that id. Callers should
// therefore test wordObject, not currentId, before using the word.
void NewGameManager::GetWord()
{
    currentId = GetIdForWord();
    if (currentId == -1) {
        wordObject.reset();
        ShowCongratsPopup();
        return;
    }
    wordObject = WordsJson::GetWordFromId(currentId);
    if (!wordObject)
        ShowCongratsPopup();
}
