// Lexicon.h — the word lists by familiarity size: every candidate word with the smallest size it is in.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wordlist {

// How often film and TV speech uses a word form: its count in a corpus of SpokenCorpusWords words, and
// whether the corpus writes it with a capital more often than not (a name or a sentence start).
struct SpokenCount {
    long long count = 0;
    bool capital = false;
};

struct Lexicon {
    // Word -> smallest size class (10 is the most familiar, 95 the rarest). Only words of lower-case
    // letters a-z, MinLength to MaxLength long: capitals, apostrophes, hyphens and accents never enter.
    std::map<std::string, int> sizes;
    // Word form -> its use in film and TV speech; a form missing here is never heard there.
    std::map<std::string, SpokenCount> spoken;

    static constexpr int MinLength = 3;
    static constexpr int MaxLength = 8;

    // The size class of a word, or none when it is not in the lists.
    std::optional<int> SizeOf(const std::string& word) const;

    // How familiar the form is, on the Zipf scale (log10 of uses per billion words of film speech):
    // a capitalised entry counts a tenth, as most of its uses are a name's. Never below 3.0 for a word
    // SCOWL files among its most common (size 10) or 2.5 for size 20: common in writing, if seldom said
    // on screen ("misleads", "compiles"). A form never heard and not common scores 0.
    double Familiarity(const std::string& word) const;
};

// Words in the spoken corpus the counts come from.
inline constexpr double SpokenCorpusWords = 51e6;

// The Zipf value of a count in the spoken corpus: log10(count) + 1.29 (none: 0).
double ZipfOf(double count);

// Reads "word<TAB>count[<TAB>capital]" lines into lexicon.spoken; none after naming the file or the line
// at fault.
bool LoadSpokenCounts(const std::filesystem::path& path, Lexicon& lexicon);

// True for a word the game can use as letters on the board.
bool IsGameSpelling(const std::string& word);

// Reads "<category>.<size>" files from the word-list folder for every category given, up to maxSize.
// Stops (none) when a category has no file at all, naming it.
std::optional<Lexicon> LoadLexicon(
    const std::filesystem::path& folder, const std::vector<std::string>& categories, int maxSize);

} // namespace wordlist
