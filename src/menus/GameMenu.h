// GameMenu.h — the main menu's controller and the menu state that outlives the screen.
#pragma once

#include "content/Word.h"
#include "platform/Behaviour.h"

#include <vector>

// The controller of "MainMenu". Its statics live for the whole process and keep their values across
// screens; the play screen reads wordsToShow.
class GameMenu : public platform::Behaviour {
public:
    std::string_view TypeName() const override { return "GameMenu"; }

    static inline GameMenu* Instance = nullptr; // The live main menu, or null.
    static inline bool isQuitActive = false;
    static inline bool isMoreGamesActive = false;
    static inline bool isLevelActive = false;
    static inline bool isFullCompleted = true;
    static inline std::vector<int> wordsToShow; // Puzzle ids, filled by LoadLevels.
    static inline std::vector<Word> allWords;
    static inline int playCount = 0;
};
