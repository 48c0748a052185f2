// Lexicon.h — the word lists by familiarity size: every candidate word with the smallest size it is in.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wordlist {

struct Lexicon {
    // Word -> smallest size class (10 is the most familiar, 95 the rarest). Only words of lower-case
    // letters a-z, MinLength to MaxLength long: capitals, apostrophes, hyphens and accents never enter.
    std::map<std::string, int> sizes;

    static constexpr int MinLength = 3;
    static constexpr int MaxLength = 8;

    // The size class of a word, or none when it is not in the lists.
    std::optional<int> SizeOf(const std::string& word) const;
};

// True for a word the game can use as letters on the board.
bool IsGameSpelling(const std::string& word);

// Reads "<category>.<size>" files from the word-list folder for every category given, up to maxSize.
// Stops (none) when a category has no file at all, naming it.
std::optional<Lexicon> LoadLexicon(
    const std::filesystem::path& folder, const std::vector<std::string>& categories, int maxSize);

} // namespace wordlist
