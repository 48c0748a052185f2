// GameMenu.h — the main menu's controller and the menu state that outlives the screen.
#pragma once

#include "game/content/GlobalData.h"
#include "game/core/Behaviour.h"
#include "game/menus/GamesJson.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Node;
struct Label;
}
namespace platform {
class AudioSource;
}
class GameBlock;

// The controller of "MainMenu". Its statics live for the whole process and keep their values across
// screens; the play screen reads wordsToShow, through PuzzleIds. The operations are split by concern:
// GameMenu.cpp (start, sound, quit, levels, Play), MoreGames.cpp (the more-games list and links),
// Sharing.cpp (share, rate).
class GameMenu : public platform::Behaviour {
public:
    GameMenu();
    ~GameMenu() override;
    std::string_view TypeName() const override { return "GameMenu"; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override { isFocus = hasFocus; }
    void Dump(platform::DumpWriter& out) const override;
    ui::Node* DriverTarget(std::string_view kind, int index) override;

    static inline GameMenu* Instance = nullptr; // The live main menu, or null.
    static inline bool isQuitActive = false;
    static inline bool isMoreGamesActive = false;
    static inline bool isLevelActive = false;
    static inline bool isFullCompleted = true;
    static inline std::vector<int>& wordsToShow = PuzzleIds::wordsToShow; // Filled by LoadLevels.
    static inline std::vector<LevelEntry> allWords; // The level index, filled by LoadLevels.
    static inline int playCount = 0;

    // A click: the button sound when "Sound" is 1, otherwise the menu's source is stopped.
    void PlayButtonSound();
    // The answer to a tap on something that cannot be used yet (a locked level), where sound is on.
    void PlayLockedSound();
    // Music and the switch's label from "Sound".
    void PlayBgm();
    void StopAudio();
    // Click, then 0.1 s later flips "Sound" (not saved) and updates music and label.
    void ToggleSound();
    void ShowQuitPopUp();
    void HideQuit();
    // Click, then 0.1 s later the audio stops and the application ends.
    void Quit();
    void LoadLevel();
    void HideLevels();
    // Play: starts the next unfinished level (the last one when all are won).
    void LoadGameScene();
    // Fills allWords and wordsToShow from a fresh reading of the level index; nothing in the menu calls it.
    static void LoadLevels();
    // The completion percent of level GlobalData::nextLevel.
    int GetWordCountDet() const;
    // Says, for a few seconds, that the puzzles could not be loaded (no level can start then).
    void ShowCatalogueMessage();

    // More games (MoreGames.cpp).
    void SetMoreGames();
    void UnsetMoreGames();
    void ShowMoreGames(); // The maker's developer page, once per 0.2 s.
    void HideMoreGames();
    void OnGameBlockTapped(GameBlock& gameBlock);
    void LoadMoreGamesUrl(std::string url);
    void OpenMoreGames(); // The menu's more-games control: fills and shows the list.

    // Sharing and store links (Sharing.cpp).
    void ShareText();
    void RateGame();
    void ShowSite();
    // The four-line text of a share, ending in the store-page link.
    static std::string ShareMessage(std::string_view storePageLink);

    // Designer fields (nodes of the same name) and the code's own.
    ui::Node* moreGames = nullptr;
    ui::Node* quit = nullptr;
    ui::Node* level = nullptr;
    ui::Node* contentMoreGames = nullptr;
    ui::Label* soundOnOffText = nullptr;
    std::string buttonClick = "buttonClick"; // The click clip.
    std::string lockedSound = "wrongWordSound"; // The play screen's "no": two soft falling tones.
    std::string menuMusic = "MainMenuMusic"; // The music clip of audioSource.
    platform::AudioSource* audioSource = nullptr; // The screen's source; null without audio.
    bool isFocus = false;
    bool isProcessing = false;
    bool isMoreGamesClicked = false;
    GamesJson getGames;
    ui::Node* gameBlockTemplate = nullptr;
    ui::Node* scrollRect = nullptr;
    std::vector<std::unique_ptr<GameBlock>> gameBlocks; // Shown entries, in list order.
    ui::Node* catalogueMessage = nullptr;
    ui::Label* playLevelText = nullptr;
    ui::Node* soundButton = nullptr; // The switch; its icon and colour follow the label.
    ui::Node* soundIcon = nullptr;

    static constexpr const char* SoundOnPicture = "UI_Icon_SoundOn";
    static constexpr const char* SoundOffPicture = "UI_Icon_SoundOff";

private:
    void BindDesignerFields();
    void BindOperations();
    int SoundSetting() const;
    void ShowSoundSwitch(bool on);
    platform::TimedRoutine FlipSound();
    platform::TimedRoutine QuitLater();
    platform::TimedRoutine HideCatalogueMessage();
    platform::TimedRoutine OpenUrlLater(std::string url);
    platform::TimedRoutine ShareTextInAnroid();
    platform::RoutineId messageRoutine = 0;
};
