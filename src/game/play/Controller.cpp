// Controller.cpp — the play screen's creation step, first frame, frame update and small services.
#include "game/content/Catalogue.h"
#include "game/content/GlobalData.h"
#include "game/content/PrefKeys.h"
#include "game/core/Audio.h"
#include "game/core/GameTime.h"
#include "game/core/Input.h"
#include "game/core/Log.h"
#include "game/core/Platform.h"
#include "game/core/PreferenceStore.h"
#include "game/core/Random.h"
#include "game/core/System.h"
#include "game/play/NewGameManager.h"
#include "game/services/AdScript.h"
#include "game/services/ScoreTracker.h"

#include <memory>

// Runs the play screen from creation to the next level. Awake binds the nodes and named
// operations, publishes the screen as Instance and hooks it to input and the services; the
// destructor undoes those hooks. Start resets the round's state and lays the first board. Update
// then takes a pending reward, the keys and the pause toggles, and refreshes the labels. After a
// win LoadNextLevel moves to the following level, or to the congratulations when there is none.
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
    // Reached only by a value outside the enumerators; the switch has no default case.
    return "Init";
}

NewGameManager::NewGameManager() = default;

// Services are left in any case, but the letter taker and Instance are cleared only if this screen
// still owns them. A newer screen whose Awake has already replaced them keeps its own. The taker
// captures this screen's address, so it must not outlast the screen.
NewGameManager::~NewGameManager()
{
    UnsubscribeFromServices();
    if (Instance == this) {
        Instance = nullptr;
        platform::Input::SetLetterTaker(nullptr);
    }
}

// Puts the class-wide state back to its starting values. Start sets several of these again for
// each screen, but does not itself assign FreeHints, TotalHints or LevelCountBetweenAd, so changes
// to those carry over from one screen to the next until this runs.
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

// Looks up the layout's nodes by name; the second text says what the player loses without the
// node. Fields can stay null afterwards, which is why users such as Update test a label before
// writing to it.
void NewGameManager::BindDesignerFields(ui::Node& root)
{
    ui::Binder bind(*this, root, "GamePlay");
    letterSlotTemplate = bind.Node("letterSlotTemplate", "no board is laid out");
    questionContent = bind.Node("questionContent", "no board is laid out");
    answerContent = bind.Node("answerContent", "no board is laid out");
    levelText = bind.Node("levelText", "the level title is not shown");
    ui::BindPanels(panels, bind);
    hintButton = bind.Node("hintButton", "the hint button is not switched");
    sound = bind.Node("sound", "the sound icon is not shown");
    gamePlay = bind.Node("gamePlay", "the pause icon is not shown");
    resultMark = bind.Node("resultMark", "the flash shows no tick or cross");
    completeGame = bind.Label("completeGame", "the progress counter is not shown");
    completedGame = bind.Label("completedGame", "the progress counter is not shown");
    completedPercent = bind.Label("completedPercent", "the progress counter is not shown");
    counterText = bind.Label("counterText", "the progress counter is not shown");
    NetText = bind.Label("NetText", "the network line is not shown");
    CountText = bind.Label("CountText", "the count line is not shown");
    meaningBlockTemplate = bind.Node("meaningBlockTemplate", "the meanings pages are not built");
    paginationToggleTemplate = bind.Node("paginationToggleTemplate", "the meanings pages are not built");
    meaningBlockScrollRect = bind.Node("meaningBlockScrollRect", "the meanings pages are not built");
    paginationToggle = bind.Node("paginationToggle", "the meanings pages are not built");
    foundWordsArea = bind.Node("foundWordsArea", "the found words are not shown");
    foundWordTemplate = bind.Node("foundWordTemplate", "the found words are not shown");
    infoText = bind.Node("infoText", "the key map is not shown");
    pauseNote = bind.Label("pauseNote", "a restart is not confirmed on the pause panel");
    // Keeps the note's text and colour as the layout has them, taken before the screen has changed
    // either.
    if (pauseNote) {
        pauseNoteText = pauseNote->text;
        pauseNoteColor = pauseNote->color;
    }
    keyMap = bind.Node("keyMap", "the key map is not shown");
}

// The string is the key an operation is bound under and does not follow the method's name, so
// renaming a method must leave its string alone. The lambdas hold a bare this and must not be
// called once the screen is gone.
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

// Sets up what must exist before the first frame. The state stays Init until Start makes it
// Playing.
void NewGameManager::Awake()
{
    BindDesignerFields(GetNode());
    BindOperations();
    if (auto* system = platform::Current().system)
        system->SetRunInBackground(false);
    gameState = GameState::Init;
    // Written here only when the key is missing, so a stored value survives Awake; Start then sets
    // it to 1 regardless.
    if (auto* prefs = Prefs(); prefs && !prefs->HasKey(prefs::PauseResume))
        prefs->SetInt(prefs::PauseResume, 1);
    Instance = this;
    // The physical P key types a P only where the board would take it now.
    platform::Input::SetLetterTaker([this](char letter) { return WouldTakeLetter(letter); });
    // The ad controller's companion lives with this screen whatever the layout holds: a closed
    // interstitial starts the level counter again only while one is there.
    if (!GetNode().GetBehaviour<ScoreTracker>())
        GetNode().AddBehaviour(std::make_unique<ScoreTracker>())->Awake();
    // Comes last, so that a service event arriving at once finds the nodes bound and Instance set.
    SubscribeToServices();
}

// Brings the round to a known state before laying the board. The order matters in places: panels
// are hidden before the information popup may open, and isNetAvailable is cleared before the
// routine that sets it starts.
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
    isNetAvailable = false;
    gameState = GameState::Playing;
    // Must come before the popup check below, or the information panel would be hidden as soon as
    // it was shown.
    ui::HidePanelsAtStart(panels);
    isBlinking = false;
    SetSoundButton();
    // Update takes any scale other than 1 as paused, so a scale left over from an earlier pause
    // would start this screen frozen.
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
    // White at an alpha of 182 out of 255, about 0.71.
    fadeWhiteColor = ui::Color::FromBytes(255, 255, 255, 182);
    lerpedColor = ui::Color { 1, 1, 1, 1 };

    // The level must be one of the list; the menus see to it, but a stale or hand-made start must not
    // read past the list.
    const int level = GlobalData::level;
    if (const LevelEntry* w = catalogue::FindLevel(level)) {
        // The popup opens by itself only while nextLevel is 1 and the level's progress is still 0
        // percent.
        if (GlobalData::nextLevel == 1 && GetGamePercent(w->id) == 0)
            ShowInformationPopup();
    } else
        platform::Log::Warn("GamePlay: level " + std::to_string(level) + " is outside the word list of "
            + std::to_string(GlobalData::levels.size()) + " levels; no information popup");
    // Runs whether or not the level was found; the check above decides about the popup alone.
    SetFindingWordGame();
}

// One frame. A reward that can be paid takes the whole frame; otherwise typed keys go first, then
// the pause toggles, then the labels and the hint price.
void NewGameManager::Update()
{
    // A paid-out reward waits, pending, until the board can take its letter: not while a tested row is
    // still flashing or going back, and never once the board is gone or every answer is found.
    if (isRewardEarned && CanTakeHint()) {
        ContinueGame();
        // Dropped only after the reward is paid, so a reward that cannot be taken yet stays
        // pending. Returning here leaves this frame's keys and labels to the next one.
        isRewardEarned = false;
        return;
    }
    TakeKeys();
    // P acts on release and goes by the time scale, while Back below acts on press and goes by
    // isPaused.
    if (platform::Input::GetKeyUp(platform::Key::P)) {
        if (platform::GameTime::TimeScale() != 1)
            ResumeGame();
        else
            PauseGame();
    }
    // Back toggles the pause only with the game still on and none of these six panels open.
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

// Leaves a won level. It closes the moveOn gate, counts the level towards the next ad, then asks
// for the following level: if the list holds 3 and 5 but no 4, level 3 leads to 5. A result of 0
// means there is no later level, and the congratulations show while the level number stays as it
// is.
void NewGameManager::LoadNextLevel()
{
    // Only a won level can be left, and only once: a second continue, rate or close would skip a level
    // and lay a second board over the first.
    if (moveOn == MoveOn::Nothing)
        return;
    // Closed before the calls below, so a second continue raised from inside one of them stops at
    // the test above.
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
        GlobalData::level = next;
        // The found words belong to the level just left, so they go before the next board is laid.
        answersShowed.clear();
        UnsetMeaningBlocks();
        PlayButtonSound();
        SetFindingWordGame();
    } else {
        PlayButtonSound();
        ShowCongratsPopup();
    }
}

// Does nothing on a screen that is no longer Instance, so a late call to a replaced screen leaves
// its panels alone.
void NewGameManager::RemoveWinLoosePopus()
{
    if (Instance != this)
        return;
    WellDonePanel.Hide();
    OhNoPanel.Hide();
}

// Draws a random id from the puzzles still to show, or -1 when none is left. The upper bound of
// Range is exclusive: with 3 ids the index is 0, 1 or 2. The id stays in the list, so another draw
// can return it again.
int NewGameManager::GetIdForWord()
{
    const int n = static_cast<int>(PuzzleIds::wordsToShow.size());
    if (n < 1)
        return -1;
    return PuzzleIds::wordsToShow[static_cast<std::size_t>(platform::SharedRandom().Range(0, n))];
}

// Picks the next puzzle. Both an empty list and an id with no word behind it end in the
// congratulations with wordObject empty, so test wordObject before using it. In the second case
// currentId keeps the drawn id; it is not -1.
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
