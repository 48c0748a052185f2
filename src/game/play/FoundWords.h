// FoundWords.h — what the found-words area shows for each answer of the level.
#pragma once

#include <string>
#include <vector>

namespace foundwords {

// One entry per answer, in the catalogue's order: the answer once it is no longer to be found, "" while
// it is. This is the driver's `foundWords`.
std::vector<std::string> Shown(
    const std::vector<std::string>& answers, const std::vector<std::string>& answersToShow);

// A chip's text: the answer's capitals spaced out once found, else a blank per letter ("_ _ _"), with
// the letters a hint gave (`hinted`: the capital at its position, a blank elsewhere) in their places.
std::string ChipText(const std::string& answer, bool found, const std::string& hinted);

} // namespace foundwords
