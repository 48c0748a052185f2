// Word.h — one puzzle of the catalogue: its level number, its answer words and their meanings.
#pragma once

#include <string>
#include <vector>

// The field names are those of the packaged word list ("id", "correct_options", "meanings").
struct Word {
    int id = 0; // The level number.
    // Lower case a to z, each an anagram of the first, which also gives the puzzle's letters; no repeats.
    std::vector<std::string> correct_options;
    std::vector<std::string> meanings; // Entry i belongs to answer i.
};
