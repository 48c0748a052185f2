// GlobalData.h — what the menus hand the play screen and back: the word list and two level numbers.
#pragma once

#include "content/Word.h"

#include <vector>

// Process-wide; set by the main menu when it starts (levels from WordsJson::GetWords, nextLevel from the
// "NextLevel" preference) and by the level choice. Empty and 0 until then; tests reset them.
struct GlobalData {
    static inline std::vector<Word> levels; // The whole catalogue in document order.
    static inline int level = 0; // The level being played, from 1.
    static inline int nextLevel = 0; // The highest level the player may open, from 1.
};
