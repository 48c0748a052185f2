// Catalogue.h — level numbers over the loaded word list: which levels exist and which comes next.
#pragma once

#include "game/content/GlobalData.h"

namespace catalogue {

// Level N is the record of GlobalData::levels whose id is N; ids are kept as the list writes them, so a
// record the reader skipped leaves a number that is not a level. These answer over the loaded list
// (empty until a menu or a direct open loads it).

// The record of level `level`, or null when no such level is loaded.
const LevelEntry* FindLevel(int level);
// The first level after `level` (the smallest id above it), or 0 when there is none.
int LevelAfter(int level);
// The highest level, or 0 for an empty list.
int LastLevel();
// The level the player continues with when "NextLevel" says `nextLevel`: that level, else the first one
// after it (a number the list skips is passed over), else, past the end, the last level; 0 for an
// empty list.
int LevelToPlay(int nextLevel);
// Where level `level` stands in the list, from 1; 0 when it is not a level.
int LevelPosition(int level);

} // namespace catalogue
