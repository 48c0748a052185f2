// Catalogue.cpp — level numbers over GlobalData::levels.
#include "game/content/Catalogue.h"

#include "game/content/GlobalData.h"

#include <algorithm>

namespace catalogue {

// The pointer refers to an element of GlobalData::levels itself, so refilling or clearing that
// vector leaves it dangling.
const LevelEntry* FindLevel(int level)
{
    for (const LevelEntry& word : GlobalData::levels)
        if (word.id == level)
            return &word;
    return nullptr;
}

int LevelAfter(int level)
{
    int next = 0;
    // The whole list is scanned because rising order is not assumed: for level 3 over ids 7, 3, 5,
    // next becomes 7 and then 5.
    for (const LevelEntry& word : GlobalData::levels)
        if (word.id > level && (next == 0 || word.id < next))
            next = word.id;
    return next;
}

int LastLevel()
{
    int last = 0;
    for (const LevelEntry& word : GlobalData::levels)
        last = std::max(last, word.id);
    return last;
}

int LevelToPlay(int nextLevel)
{
    if (FindLevel(nextLevel))
        return nextLevel;
    if (int after = LevelAfter(nextLevel))
        return after;
    return LastLevel();
}

int LevelPosition(int level)
{
    // Position and level number part where ids have gaps: with ids 1, 2, 5, level 5 stands at 3.
    for (std::size_t i = 0; i < GlobalData::levels.size(); ++i)
        if (GlobalData::levels[i].id == level)
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace catalogue
