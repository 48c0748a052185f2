// Lexicon.cpp — reading the frequency-sized word lists.
#include "Lexicon.h"

#include "Input.h"

#include <algorithm>

namespace wordlist {

namespace {

    constexpr int SizeClasses[] = { 10, 20, 35, 40, 50, 55, 60, 70, 80, 95 };

} // namespace

std::optional<int> Lexicon::SizeOf(const std::string& word) const
{
    auto it = sizes.find(word);
    if (it == sizes.end())
        return std::nullopt;
    return it->second;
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
            if (!std::filesystem::exists(path))
                continue;
            found = true;
            auto lines = ReadLines(path);
            if (!lines)
                return std::nullopt;
            for (const std::string& word : *lines) {
                if (!IsGameSpelling(word))
                    continue;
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
