// Lexicon.cpp — reading the frequency-sized word lists.
#include "Lexicon.h"

#include "Input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wordlist {

namespace {

    // Keep these in ascending order: LoadLexicon stops at the first size above its maxSize, so a
    // larger entry placed early would hide the smaller ones behind it. A file whose size is not
    // listed here is never opened.
    constexpr int SizeClasses[] = { 10, 20, 35, 40, 50, 55, 60, 70, 80, 95 };

} // namespace

std::optional<int> Lexicon::SizeOf(const std::string& word) const
{
    auto it = sizes.find(word);
    if (it == sizes.end())
        return std::nullopt;
    return it->second;
}

// The count is scaled to uses per billion words before the logarithm: 51 uses in 51 million words
// are 1000 per billion, so 3.0. The test for zero keeps log10 from returning minus infinity.
double ZipfOf(double count) { return count > 0 ? std::log10(count * 1e9 / SpokenCorpusWords) : 0.0; }

double Lexicon::Familiarity(const std::string& word) const
{
    double count = 0;
    // A capitalised count of 510 is taken as 51 and scores 3.0 instead of 4.0. A form not found
    // keeps the count 0, which ZipfOf turns into 0.0, leaving the floor below to decide.
    if (auto it = spoken.find(word); it != spoken.end())
        count = it->second.capital ? it->second.count / 10.0 : static_cast<double>(it->second.count);
    double floor = 0;
    if (auto size = SizeOf(word))
        floor = *size <= 10 ? 3.0 : *size <= 20 ? 2.5 : 0.0;
    return std::max(ZipfOf(count), floor);
}

// Rows go straight into lexicon.spoken, so after a failure the rows before the bad line are still
// there; the caller has to discard the lexicon.
bool LoadSpokenCounts(const std::filesystem::path& path, Lexicon& lexicon)
{
    auto lines = ReadTableLines(path);
    if (!lines)
        return false;
    for (const std::string& line : *lines) {
        auto tab = line.find('\t');
        // A line without a tab keeps npos in both positions: the whole line becomes the word, the
        // count stays empty and the row is refused below. With one tab only, the oversized length
        // passed to substr is cut at the end of the line.
        auto tab2 = tab == std::string::npos ? tab : line.find('\t', tab + 1);
        std::string word = line.substr(0, tab);
        std::string count = tab == std::string::npos ? "" : line.substr(tab + 1, tab2 - tab - 1);
        std::string flag = tab2 == std::string::npos ? "" : line.substr(tab2 + 1);
        char* end = nullptr;
        long long value = count.empty() ? 0 : std::strtoll(count.c_str(), &end, 10);
        // Checking that strtoll stopped at the terminator refuses "12x", which would otherwise be
        // read as 12.
        bool good = IsGameSpelling(word) && !count.empty() && end && *end == '\0' && value > 0
            && (flag.empty() || flag == "capital");
        // The emplace runs only for a well-formed row, and its false result is what catches a word
        // given twice.
        if (!good || !lexicon.spoken.emplace(word, SpokenCount { value, !flag.empty() }).second) {
            Fail(path.string() + ": \"" + line
                + "\" needs a word given once, a tab and a count (and \"capital\")");
            return false;
        }
    }
    return true;
}

bool IsGameSpelling(const std::string& word)
{
    if (word.size() < Lexicon::MinLength || word.size() > Lexicon::MaxLength)
        return false;
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::optional<Lexicon> LoadLexicon(
    const std::filesystem::path& folder, const std::vector<std::string>& categories, int maxSize)
{
    Lexicon lexicon;
    for (const std::string& category : categories) {
        bool found = false;
        for (int size : SizeClasses) {
            if (size > maxSize)
                break;
            auto path = folder / (category + "." + std::to_string(size));
            // A category may lack some sizes; only one with no file at any size up to maxSize is
            // an error.
            if (!std::filesystem::exists(path))
                continue;
            found = true;
            auto lines = ReadLines(path);
            if (!lines)
                return std::nullopt;
            for (const std::string& word : *lines) {
                if (!IsGameSpelling(word))
                    continue;
                // Categories overlap, and emplace leaves an existing entry alone: a word at 50 in
                // one category and 35 in a later one has to be lowered to 35 here.
                auto [it, added] = lexicon.sizes.emplace(word, size);
                if (!added)
                    it->second = std::min(it->second, size);
            }
        }
        if (!found) {
            Fail("missing input: no word list " + (folder / (category + ".*")).string());
            return std::nullopt;
        }
    }
    return lexicon;
}

} // namespace wordlist
