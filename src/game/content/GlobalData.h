// GlobalData.h — what the menus hand the play screen and back: the level index and two level numbers.
#pragma once

#include <vector>

// One level of the loaded list: what the menus need of it. The play screen reads the whole record
// (answers and meanings) by id when the level starts.
struct LevelEntry {
    int id = 0; // The level number.
    int answers = 0; // How many answers it has.
};

// Process-wide; set by the main menu when it starts (levels from WordsJson::GetLevels, nextLevel from
// the "NextLevel" preference) and by the level choice. Empty and 0 until then; tests reset them.
struct GlobalData {
    // Every playable record of the catalogue in document order, by id: a few bytes a level, so a long
    // list costs the menus little.
    static inline std::vector<LevelEntry> levels;
    static inline int level = 0; // The level being played, from 1.
    static inline int nextLevel = 0; // The highest level the player may open, from 1.
};

// The puzzle ids the main menu's LoadLevels offers, in list order (the menu's `wordsToShow`, which is
// this list by its own name). The play screen's random pick and its diagnostic count read it here, so
// that the play screen needs nothing of the menus. Empty until LoadLevels runs; tests reset it.
struct PuzzleIds {
    static inline std::vector<int> wordsToShow;
};
