// RecordRules.h — the bot's own reading of a level record ("found/total|word_word") and of the word list,
// kept apart from the game's code so that a fault there is not copied into the check.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace soak {

struct ParsedRecord {
    int found = 0, total = 0;
    std::vector<std::string> words;
};

// A record in the stored form, or none for text in any other form (the game reads that as 0 %).
std::optional<ParsedRecord> ParseRecord(const std::string& text);

// What the record of a board must read: found = answers − unfound, then the first `found` distinct words
// of the found list that are answers, joined by "_".
std::string ExpectedRecord(const std::vector<std::string>& answers, const std::vector<std::string>& unfound,
    const std::vector<std::string>& foundList);

// The answers of every level of the packaged word list, by id; empty when the list cannot be read.
std::map<int, std::vector<std::string>> ReadLevels(const std::filesystem::path& wordList);

} // namespace soak
