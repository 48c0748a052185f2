// Tables.h — the hand-kept tables and the two offensive-word lists, as read from the data folder.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace wordlist {

struct Tables {
    std::set<std::string> listedOffensive; // Union of the offensive-word lists' single plain words.
    std::set<std::string> offensiveExtra; // Hand-kept: offensive words and slurs the lists miss.
    std::set<std::string> offensiveWhitelist; // Hand-kept: innocent words the lists catch.
    std::set<std::string> notGameWords; // Hand-kept: lexicon junk and words unfair to demand.
    std::map<std::string, std::string> meanings; // Hand-kept: corrected meanings, word -> text.
    std::set<std::string> americanAlso; // Hand-kept: spellings the lexicon files as British, common here too.
    std::set<std::string> unsuitableTopics; // Hand-kept: words that make a meaning unfit for all ages.
    // From the lexicon, not a file: spellings only the British and variant lists hold ("metre", "sabres"),
    // less those in americanAlso. The game spells the American way and never demands them.
    std::set<std::string> otherSpellings;
};

// File names inside the data folder.
inline constexpr const char* OffensiveListFiles[] = { "badwords-list.txt", "leo-profanity.txt" };
inline constexpr const char* OffensiveExtraFile = "offensive-extra.txt";
inline constexpr const char* OffensiveWhitelistFile = "offensive-whitelist.txt";
inline constexpr const char* NotGameWordsFile = "not-game-words.txt";
inline constexpr const char* MeaningsFile = "meanings.tsv";
inline constexpr const char* AmericanAlsoFile = "american-spellings.txt";
inline constexpr const char* UnsuitableTopicsFile = "unsuitable-topics.txt";
inline constexpr const char* SpokenCountsFile = "subtlex-us.tsv"; // Read into the lexicon, not a table.

// Reads every table; none after naming the missing file or the offending entry (an entry that is not a
// plain lower-case word, a word both whitelisted and blocked, a meaning given twice or left empty).
std::optional<Tables> LoadTables(const std::filesystem::path& folder);

} // namespace wordlist
