// Tables.cpp — reading and checking the hand-kept tables.
#include "Tables.h"

#include "Input.h"

#include <algorithm>

namespace wordlist {

namespace {

    // Loads the word tables from one folder and gives back either a complete set or nothing. The
    // offensive-word lists are filtered, silently dropping what isn't a plain word, while a bad
    // entry in a hand-kept table stops the load. Checks between tables and the word-to-meaning
    // entries come last, once the single-word tables are in place.
    bool IsPlainWord(const std::string& word)
    {
        return !word.empty()
            && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    }

    std::optional<std::set<std::string>> ReadWordTable(const std::filesystem::path& path)
    {
        auto lines = ReadTableLines(path);
        if (!lines)
            return std::nullopt;
        std::set<std::string> words;
        for (const std::string& word : *lines) {
            if (!IsPlainWord(word)) {
                Fail(path.string() + ": \"" + word + "\" is not a plain lower-case word");
                return std::nullopt;
            }
            // A word listed twice merges silently here, unlike a repeated meaning.
            words.insert(word);
        }
        return words;
    }

} // namespace

std::optional<Tables> LoadTables(const std::filesystem::path& folder)
{
    Tables tables;
    for (const char* name : OffensiveListFiles) {
        auto lines = ReadLines(folder / name);
        if (!lines)
            return std::nullopt;
        // The lists also hold phrases and spellings with digits and symbols: those can never be typed
        // on the board, and exact matching is all the filter does, so only plain words are kept.
        for (std::string word : *lines) {
            // Only A to Z are folded, whatever the locale; other bytes stay as they are and fail
            // the plain-word test.
            std::transform(word.begin(), word.end(), word.begin(),
                [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
            if (IsPlainWord(word))
                tables.listedOffensive.insert(word);
        }
    }
    // All five are read before the test below, so a failure in one doesn't keep the rest from
    // being checked.
    auto extra = ReadWordTable(folder / OffensiveExtraFile);
    auto whitelist = ReadWordTable(folder / OffensiveWhitelistFile);
    auto notGame = ReadWordTable(folder / NotGameWordsFile);
    auto americanAlso = ReadWordTable(folder / AmericanAlsoFile);
    auto topics = ReadWordTable(folder / UnsuitableTopicsFile);
    if (!extra || !whitelist || !notGame || !americanAlso || !topics)
        return std::nullopt;
    tables.americanAlso = std::move(*americanAlso);
    tables.unsuitableTopics = std::move(*topics);
    tables.offensiveExtra = std::move(*extra);
    tables.offensiveWhitelist = std::move(*whitelist);
    tables.notGameWords = std::move(*notGame);
    // IsBlockedBase asks the whitelist first, so a word in both tables would quietly go unblocked.
    // Overlap with the downloaded lists is allowed, being what the whitelist is for.
    for (const std::string& word : tables.offensiveWhitelist) {
        if (tables.offensiveExtra.count(word)) {
            Fail(std::string(OffensiveWhitelistFile) + ": \"" + word + "\" is also in " + OffensiveExtraFile);
            return std::nullopt;
        }
    }
    auto meaningLines = ReadTableLines(folder / MeaningsFile);
    if (!meaningLines)
        return std::nullopt;
    for (const std::string& line : *meaningLines) {
        // Only the first tab splits the line. Without one, the whole line becomes the word and the
        // empty text is rejected below.
        auto tab = line.find('\t');
        std::string word = line.substr(0, tab);
        std::string text = tab == std::string::npos ? "" : line.substr(tab + 1);
        // Extra tabs or spaces used for alignment go; a text of nothing but blanks is erased whole
        // and then rejected.
        text.erase(0, text.find_first_not_of(" \t"));
        if (!IsPlainWord(word) || text.empty()) {
            Fail(std::string(MeaningsFile) + ": \"" + word
                + "\" needs a plain lower-case word, a tab and a meaning");
            return std::nullopt;
        }
        // emplace keeps the earlier entry and returns false for a repeated word.
        if (!tables.meanings.emplace(word, text).second) {
            Fail(std::string(MeaningsFile) + ": \"" + word + "\" is given a meaning twice");
            return std::nullopt;
        }
    }
    // otherSpellings is still empty here, since no file fills it.
    return tables;
}

} // namespace wordlist
