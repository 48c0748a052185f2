// NewGameManager.h — the play screen's controller: its shared play state, its board and every operation.
#pragma once

#include "game/content/Word.h"
#include "game/content/WordsJson.h"
#include "game/core/AndroidBridge.h"
#include "game/core/Behaviour.h"
#include "game/core/Panel.h"
#include "game/core/Ui.h"
#include "game/services/AdScript.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class AudioSource;
class PreferenceStore;
}

class NewLetterBlock;
class NewLetterSlot;
class PaginationToggle;

// The coarse play state. Only Init, Playing and Paused are ever assigned; nothing branches on it.
enum class GameState : std::int32_t {
    Init = 0,
    Playing = 1,
    Paused = 2,
    Solved = 3,
    ImageShowing = 4,
    GameOver = 5
};
const char* GameStateName(GameState state);

// One instance per opening of "GamePlay". Its definitions are split by concern: Controller.cpp (creation,
// first frame, frame update, information popup), Progress.cpp (the level record), Setup.cpp (the board),
// WordEntry.cpp (taps and checking), Hints.cpp, LetterShuffle.cpp, Results.cpp (flash and level
// completion), Audio.cpp, Meanings.cpp, Pause.cpp, Restart.cpp, Dump.cpp (the driver's view),
// DeviceOps.cpp (toast, network watch), Review.cpp (the rating prompt) and ServiceEvents.cpp (what it
// hears from the ad controller and the score tracker).
//
// The statics are the play-state record: they outlive the screen and keep their values when it is opened
// again, except where creation and the first frame reset them. Tests reset them with ResetStatics().
class NewGameManager : public platform::Behaviour {
public:
    NewGameManager();
    ~NewGameManager() override;

    std::string_view TypeName() const override { return "NewGameManager"; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void Dump(platform::DumpWriter& out) const override;
    ui::Node* DriverTarget(std::string_view kind, int index) override;

    // --- The play-state record --------------------------------------------------------------------
    static inline NewGameManager* Instance = nullptr; // The open play screen's controller, or null.
    static inline GameState gameState = GameState::Init;
    static inline bool isPaused = false;
    static inline bool isGameOver = false; // Blocks the Back key while set.
    static inline int HintsGiven = 0; // Hints towards the current word.
    static inline int FreeHints = 1;
    static inline int TotalHints = 7;
    static inline int& LevelCountBetweenAd = AdScript::LevelCountBetweenAd; // The ad controller reads it.
    // Input guards: a flash is running / a tested word has not yet left the answer row.
    static inline bool isBlinking = false;
    static inline bool isRemoving = false;
    static inline bool isGameReloaded = false; // The next record write stores an empty record (replay).
    static inline int currentId = -1; // Chosen by GetWord; nothing else reads it.
    static inline int& TotalWordPuzzles = PlayStats::TotalWordPuzzles; // Set by GetRandomWord; only dumped.
    static void ResetStatics();

    // --- Designer fields (nodes of the "GamePlay" layout, bound once in Awake by name) -------------
    ui::Node* letterSlotTemplate = nullptr;
    ui::Node* questionContent = nullptr;
    ui::Node* answerContent = nullptr;
    ui::Node* levelText = nullptr;
    // The panels, one line each (bound, hidden at the start and dumped through `panels`, in this order).
    ui::PanelList panels;
    ui::Panel PausePanel { panels, "PausePanel", "the pause panel is not shown" };
    ui::Panel LoadingPanel { panels, "LoadingPanel", "the loading panel is not hidden" };
    ui::Panel WellDonePanel { panels, "WellDonePanel", "a won level shows no panel",
        { "isWellDonePanelActive" } };
    ui::Panel OhNoPanel { panels, "OhNoPanel", "the oh-no panel is not shown", { "isOhNoPanelActive" } };
    ui::Panel AdHintPanel { panels, "AdHintPanel", "the hint-video offer is not shown",
        { "isAdHintPanelActive" } };
    ui::Panel CommingSoonPanel { panels, "CommingSoonPanel", "the coming-soon panel is not shown",
        { "isCommingSoonPanelActive" } };
    ui::Panel MeaningPanel { panels, "MeaningPanel", "the meanings panel is not shown",
        { "isMeaningPanelActive" } };
    ui::Panel InformationPanel { panels, "InformationPanel", "the information popup is not shown",
        { "isInformationPanelActive" } };
    ui::Panel rateUsPanel { panels, "rateUsPanel", "the review prompt is not shown",
        { .hiddenAtStart = false } };
    ui::Node* hintButton = nullptr;
    ui::Node* sound = nullptr; // The sound button's icon.
    ui::Node* gamePlay = nullptr; // The pause button's icon.
    ui::Node* resultMark = nullptr; // The tick or cross shown with the flash, so it reads without colour.
    ui::Label* completeGame = nullptr;
    ui::Label* completedGame = nullptr;
    ui::Label* completedPercent = nullptr;
    ui::Label* counterText = nullptr;
    ui::Label* NetText = nullptr;
    ui::Label* CountText = nullptr;
    ui::Node* meaningBlockTemplate = nullptr;
    ui::Node* paginationToggleTemplate = nullptr;
    ui::Node* meaningBlockScrollRect = nullptr;
    ui::Node* paginationToggle = nullptr;
    platform::AudioSource* audioSource = nullptr; // Taken on the first frame; null while muted by absence.
    // The screen's music and the six effects, by clip name (sounds/<name>.ogg).
    std::string musicClip = "GamePlayMusic";
    std::string wonSound = "wonSound";
    std::string correctWordSound = "correctWordSound";
    std::string wrongWordSound = "wrongWordSound";
    std::string buttonClick = "buttonClick";
    std::string dropSound = "dropSound";
    std::string removeSound = "removeSound";

    // --- Run-time fields ---------------------------------------------------------------------------
    std::optional<Word> wordObject;
    std::vector<std::string> answers, meanings, answersToShow, answersShowed, expectedStrings;
    std::vector<NewLetterSlot*> questionSlots, answerSlots; // Creation order; never owned here.
    NewLetterSlot* currentQnsSlot = nullptr;
    NewLetterSlot* currentAnsSlot = nullptr;
    NewLetterSlot* previousAnsSlot = nullptr;
    // The panels' mirror flags by their old names (a new panel needs none: use `XPanel.isActive`).
    bool& isWellDonePanelActive = WellDonePanel.isActive;
    bool& isOhNoPanelActive = OhNoPanel.isActive;
    bool& isAdHintPanelActive = AdHintPanel.isActive;
    bool& isCommingSoonPanelActive = CommingSoonPanel.isActive;
    bool& isMeaningPanelActive = MeaningPanel.isActive;
    bool& isInformationPanelActive = InformationPanel.isActive;
    bool isFreeHintsOver = false;
    bool isHintsOver = false;
    bool isHintBtnEnable = true;
    int hintIndex = 0;
    bool isNetAvailable = false;
    bool isRewardEarned = false; // Set by the ad controller; turned into a hint on the next frame.
    ui::Color fadeWhiteColor;
    ui::Color lerpedColor;
    int playCount = 0;
    std::string toastString;
    platform::JavaObject currentActivity;

    // --- Controller (Controller.cpp) ---------------------------------------------------------------
    void ShowInformationPopup();
    void HideInformationPopup();
    void LoadNextLevel();
    void RemoveWinLoosePopus();
    // A random pick among the menu's puzzle ids (PuzzleIds), which the level flow never makes: the
    // level is GlobalData::level. GetWord lays out no board; with no id, or no record for it, it shows
    // the congratulation panel.
    void GetWord();
    int GetIdForWord(); // -1 when there is no id to pick.
    // Kept empty: this screen shows no score, and nothing calls them.
    void UpdateHighScore() { }
    void UpdateScoreInUI() { }

    // --- Saved progress (Progress.cpp) -------------------------------------------------------------
    int GetGamePercent(int level) const;
    void GetWordsDet();
    void UpdateGameDetails(int level);
    void SetPercentageCounter();

    // --- Board set-up (Setup.cpp) ------------------------------------------------------------------
    void SetFindingWordGame();
    void SetGameField();
    std::vector<std::string> GetSlotCorrectLetters(int letterIndex) const;

    // --- Word entry and checking (WordEntry.cpp) ---------------------------------------------------
    void OnQuestionBlockTapped(NewLetterSlot& slot);
    void OnAnswerBlockTapped(NewLetterSlot& slot);
    void DisableTappedSlotQns();
    void EnableQnsSlot(const std::string& letter);
    void CheckForCorrectLetterString(std::string_view fromWhere);
    void CheckSlotFilledAndShow();
    bool CheckForAnswer(const std::string& word);
    void RemoveWordFromListAndCorrectLetters(const std::string& word);
    void UpdatesAfterGreen();
    platform::TimedRoutine DisableQnsCrossSlots(std::uint64_t board);
    platform::TimedRoutine DisableAnsLetterSlots(std::uint64_t board);
    void RemoveBothSlots();
    // The letter-return routines of tested rows; the board's removal stops them with their tiles.
    std::vector<platform::RoutineId> letterReturns;
    // Letter tiles drawn travelling between the rows after a tap: the tap's rules are already done, only
    // the tile's rectangle eases home (unscaled time, Motion.h). The board's removal and a shuffle end
    // them with the tiles at home.
    struct TileTravel {
        ui::Node* tile;
        ui::Vec2 homeMin, homeMax; // The tile's offsets in its slot.
        ui::Vec2 from; // Where it started, away from home.
        double startedAt;
        bool tookTouches; // The tile's own raycast setting, given back when it lands.
    };
    std::vector<TileTravel> tileTravels;
    platform::RoutineId tileTravel = 0;
    void StartTravel(ui::Node* tile, const ui::Node* from);
    void StopTravels();
    platform::TimedRoutine TravelTiles(std::uint64_t board);

    // --- Keyboard play and dragging a letter (KeyboardPlay.cpp, TileDrag.cpp) ----------------------
    // Both go through the slots' taps, so that their rules, sounds, logs and motion are the taps' own.
    // Whether a tap now would be taken: not paused, no tested row flashing or going back, not leaving.
    bool IsInputOpen() const;
    // The taps that typing `letter` makes: the leftmost free question tile with it, into the leftmost
    // empty answer slot; both null while input is closed, the letter is not free or a tap would not
    // reach either slot (a panel or an overlay covers the board).
    struct LetterMove {
        NewLetterSlot* from = nullptr;
        NewLetterSlot* to = nullptr;
    };
    LetterMove FindLetterMove(char letter) const;
    // The frame's typed letters, Backspace and Space. Letters and Backspace that come while a tested row
    // holds input wait in queuedKeys, in order, and are taken as soon as input opens; Space shuffles at
    // once, as a tap on the button would. The queue is dropped whenever something other than the tested
    // row stands in the way (KeysMayWait): a pause, a panel, an overlay, the end of the level, leaving.
    void TakeKeys();
    // Whether keys typed now may wait for the board: only a tested row holds input, the level still has
    // words to find, and nothing covers the board.
    bool KeysMayWait() const;
    // Takes one key: a letter 'a' to 'z', or QueuedBackspace.
    void TakeKey(char key);
    // The P key's question: whether a P typed now is a letter (placed now, or waiting for the tested
    // row) rather than the game's P key.
    bool WouldTakeLetter(char letter) const;
    static constexpr char QueuedBackspace = '\b';
    // About a second and a half of fast typing; keys that come once it is full are dropped.
    static constexpr std::size_t MaxQueuedKeys = 16;
    std::string queuedKeys;
    void TypeLetter(char letter);
    // Backspace: the letter placed last (by a tap, a key or a drag) goes back, as a tap on it would.
    void TakeBackLastLetter();
    // Space: what a tap on the shuffle button does, where a tap would reach it.
    void ShuffleFromKey();
    // The key map shows on the information popup only where the player has a keyboard.
    void ShowKeyMap();
    ui::Node* infoText = nullptr;
    ui::Node* keyMap = nullptr;
    std::vector<NewLetterSlot*> placedOrder; // Answer slots in the order letters were put in; never owned.
    // A question tile dragged by the pointer: it follows the pointer (drawing only) and is dropped with
    // the two taps, onto an answer slot; dropped anywhere else it glides home.
    void OnQuestionBlockDragged(NewLetterSlot& slot, const ui::DragStep& step);
    void EndTileDrag(bool glideHome);
    struct TileDrag {
        NewLetterSlot* slot = nullptr; // Null while no tile is dragged.
        ui::Node* tile = nullptr;
        ui::Vec2 homeMin, homeMax;
        bool tookTouches = false;
    };
    TileDrag tileDrag;
    // Puts a tile travelling between the rows at home at once (a drag takes it from there).
    void LandTravel(ui::Node* tile);

    // --- Hints (Hints.cpp) -------------------------------------------------------------------------
    void HintBtnEnable(bool enable);
    // Switches the hint button's badge between free and a video, as the next tap would go.
    void ShowHintPrice();
    std::vector<std::string> GetMatchingStrings(std::string_view hintString) const;
    void OnHintButtonTap();
    void ShowOneAnswer();
    int AnsContentRandomIndex(); // -1, drawing nothing, when no answer slot is empty.
    int CheckForWrongLetterSlotIndex(const std::vector<NewLetterSlot*>& childAnsSlots) const;
    void RemoveDuplicateWrongLetterInAnsSlot(
        const std::vector<NewLetterSlot*>& childAnsSlots, const std::string& letterToCheck);
    std::vector<int> GetUsedLetterDetails(const std::string& duplicateLetter,
        const std::vector<NewLetterBlock*>& childQnsBlocks,
        const std::vector<NewLetterSlot*>& childAnsSlots) const;
    void AdAfterFreeHints();
    void ResumeGameIfNoInternet();
    void ContinueGame();
    void AfterVideoAd();
    // Whether the board can take a hint letter now: there is a board with an answer left to find, and
    // no tested row is still flashing or going back (a pause hides that, it does not end it). A paid-out
    // reward waits for this.
    bool CanTakeHint() const;

    // --- Letter shuffle (LetterShuffle.cpp) --------------------------------------------------------
    void Shuffle();
    // The question slots in a candidate order that spells no answer still to find, every attempt drawn
    // from one generator; none when every order of the letters spells one.
    std::optional<std::vector<NewLetterSlot*>> GetShuffledSlots();
    // The shuffle's move rule: each slot, in row order, moves to the first place of its letter in
    // `order` (upper-case letters, one per slot).
    void MoveSlotsToOrder(std::string_view order);
    // Eases the slots from where they were drawn to their new places; the row's order is already final.
    platform::TimedRoutine SlideQuestionRow(std::uint64_t board, double startedAt);
    platform::RoutineId rowSlide = 0;

    // --- Word results and level completion (Results.cpp) -------------------------------------------
    void EnableGreen();
    void EnableRed();
    platform::TimedRoutine BlinkColor(ui::Color colorToBlink);
    platform::TimedRoutine DelayWellDonePopup(std::string answerString);
    void ShowWellDonePopup(const std::string& answerString);
    void ShowOhNoPopup();
    void ShowCongratsPopup();
    // Fades a panel in and eases its card up to size; drawing only, the panel is shown at once.
    void EaseInPanel(ui::Node* panel);
    platform::TimedRoutine EaseIn(ui::Node* panel, double startedAt);
    // A shower of paper tiles over `host` (a stretched node of a result panel) for `seconds` of unscaled
    // time; the pieces are unnamed children made here and gone when it ends or the panel is hidden.
    platform::TimedRoutine Burst(ui::Node* host, int pieces, double seconds);
    int levelHints = 0; // Hint letters given on this board, for the well-done panel.

    // --- Found-words area and the answer row's motion (FoundWords.cpp) -----------------------------
    // Lays out a chip per answer of the level afresh (a new board: no hint letters yet), no motion.
    void SetFoundWords();
    void PlaceFoundWords();
    // Brings the chips up to date; `justFound` pops in.
    void ShowFoundWords(const std::string& justFound = {});
    // A hint put the letter of `answer` at `at` into the row: its chip shows it too.
    void RecordHintLetter(const std::string& answer, int at);
    // Marks the chip of a word entered again; false when the word is not a found answer.
    bool PointAtFoundWord(const std::string& word);
    platform::TimedRoutine PopFoundWord(
        std::uint64_t generation, std::size_t chip, double startedAt, float peak);
    // The tested row answers the verdict: a short pop when right, a shake when wrong. Only a picture:
    // unscaled time, and nothing waits for it.
    void MoveAnswerTray(bool right);
    platform::TimedRoutine AnswerTrayMotion(bool right, double startedAt);
    ui::Node* foundWordsArea = nullptr;
    ui::Node* foundWordTemplate = nullptr;
    std::vector<ui::Node*> foundWordChips; // One per answer, in the catalogue's order; never owned here.
    // Per answer: the hinted capitals at their places, blanks elsewhere.
    std::vector<std::string> hintLetters;
    std::uint64_t foundWordsGeneration = 0; // Counts chip layouts, so a pop stops with its chip.
    platform::RoutineId trayMotion = 0;
    float trayShift = 0; // The shake's sideways step now applied to the answer row.
    float trayScale = 1; // The pop's factor now applied to the answer row's scale.

    // --- Meanings panel (Meanings.cpp) -------------------------------------------------------------
    void SetMeaningBlocks();
    void UnsetMeaningBlocks();
    void ShowMeaningBlocks();
    void HideMeaningBlocks();
    void OnToggleButtonTapped(PaginationToggle& paginationToggleTapped);
    static std::string ToTitleCase(std::string_view stringToConvert);
    std::vector<ui::Node*> removedMeanings; // Pages taken off the paged view; emptied at once.
    int pageToggleFollow = 0; // The paged view's page-change subscription that keeps the toggles in step.

    // --- Play-screen audio (Audio.cpp) -------------------------------------------------------------
    void SetSoundButton();
    void PlayBgm();
    void StopAudio();
    void ToggleSound();
    platform::TimedRoutine DelayLoadSound(double seconds);
    void PlayButtonSound();
    void PlayDropSound();
    void PlayRemoveSound();
    void PlayCorrectWordSound();
    void PlayWrongWordSound();
    void PlayWellDoneSound();

    // --- Pause, restart and leaving (Pause.cpp, Restart.cpp) ---------------------------------------
    void PauseGame();
    void ResumeGame();
    void OnResumeButtonTap();
    void SetResumeButton();
    void HomeButtonHandler();
    void PuzzleRestart();
    platform::TimedRoutine InitRestart();
    void RestartPuzzle();
    void ReGameButtonHandler();
    // The pause panel's own line: its layout text while the panel is up, and after a restart, which
    // changes the board behind the panel and nothing on it, a line that says the board is set out again.
    ui::Label* pauseNote = nullptr;
    std::string pauseNoteText; // The layout's text, put back whenever the panel opens.
    ui::Color pauseNoteColor;
    static constexpr const char* RestartedNote = "Restarted: every letter is back in its row.";
    // Set once Home or replay has asked for another screen: until the load at the next frame the old
    // screen still takes taps and keys, and a pause then would stop game time for the next screen.
    bool isLeaving = false;
    // A pause of a running game takes the input guards down with game time and keeps their values here;
    // whatever ends the pause (resuming, a paid-out reward) puts them back, so a flash or letter return
    // frozen by the pause still holds input when it goes on. The board's removal and set-up clear the
    // kept values: the routines they stood for are gone.
    bool isGuardHeld = false;
    bool heldBlinking = false;
    bool heldRemoving = false;
    void HoldGuards();
    void RestoreGuards();
    void ForgetHeldGuards();

    // --- Device operations (DeviceOps.cpp) ---------------------------------------------------------
    void ShowToastOnUiThread(const std::string& text);
    void ShowCustomToast(const std::string& toastMessage);
    platform::TimedRoutine CheckNetConnection();
    bool CheckInternetConnection() const;

    // --- Moving on and the rating prompt (Review.cpp) ----------------------------------------------
    void CheckForReview();
    void UpdatePlayCount();
    void RateGame();
    platform::TimedRoutine DelayedRateUs();
    void HideRateUsPanel();

    // One win, one continuation: the well-done panel opening makes a won level wait to be left, and the
    // first continue (then rate or close, when the review prompt comes) takes it; further taps do
    // nothing until the next win.
    enum class MoveOn { Nothing, Continue, RatePrompt, Rating };
    MoveOn moveOn = MoveOn::Nothing;

    // Counts boards: a routine that collected tiles of a board that has since been removed stops
    // instead of touching freed tiles.
    std::uint64_t boardGeneration = 0;

private:
    // --- Service events (ServiceEvents.cpp) --------------------------------------------------------
    // Subscribes to the ad controller of the moment and to this screen's score tracker in the creation
    // step; the ad controller outlives the screen, so its subscriptions are undone when the screen ends.
    void SubscribeToServices();
    void UnsubscribeFromServices();
    AdScript* heardAds = nullptr; // The controller subscribed to; reached only while it is Instance.
    int hidePanelsSubscription = 0;
    int rewardSubscription = 0;

    void BindDesignerFields(ui::Node& root);
    void ClearPuzzle();
    void DumpMeanings(platform::DumpWriter& out) const;
    ui::Node* PageToggleTarget(int index) const;
    void BindOperations();
    void PlayEffect(const std::string& clip);
    void LeaveRatePrompt(); // Click, hide the review prompt, next level: both of its controls end here.
    static platform::PreferenceStore* Prefs();
};
