// ExtensionClass.cpp — the scrambled letter row and invariant casing.
#include "game/play/ExtensionClass.h"

#include "game/core/Log.h"
#include "game/core/Random.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

namespace {

std::string_view Trim(std::string_view text)
{
    auto space
        = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// The number of distinct orders of the letters, saturating at `cap`.
std::uint64_t DistinctOrders(std::string_view letters, std::uint64_t cap)
{
    std::map<char, int> counts;
    for (char c : letters)
        ++counts[c];
    // Multiply in the multinomial one factor at a time: orders(k) = orders(k-1) * k / (count of the
    // k-th letter so far); every partial product is itself a whole number of orders.
    std::uint64_t orders = 1;
    std::map<char, int> seen;
    std::uint64_t k = 0;
    for (char c : letters) {
        ++k;
        int same = ++seen[c];
        orders = orders * k / static_cast<std::uint64_t>(same);
        if (orders >= cap)
            return cap;
    }
    return orders;
}

// Whether some order of the letters is none of the entries: the orders outnumber the entries that
// are themselves orders of these letters.
bool SomeOrderAvoids(std::string_view letters, const std::vector<std::string>& strs)
{
    std::string sorted(letters);
    std::sort(sorted.begin(), sorted.end());
    std::set<std::string_view> anagrams;
    for (const auto& s : strs) {
        if (s.size() != letters.size())
            continue;
        std::string key = s;
        std::sort(key.begin(), key.end());
        if (key == sorted)
            anagrams.insert(s);
    }
    return DistinctOrders(letters, anagrams.size() + 1) > anagrams.size();
}

bool IsEntry(const std::string& text, const std::vector<std::string>& strs)
{
    return std::find(strs.begin(), strs.end(), text) != strs.end();
}

} // namespace

std::string ExtensionClass::Shuffle(const std::vector<std::string>& strs)
{
    if (strs.empty())
        return {};
    const std::string letters(Trim(strs.front()));
    if (!SomeOrderAvoids(letters, strs)) {
        platform::Log::Warn("Shuffle: every order of the letters '" + letters
            + "' spells an answer; they are laid out as stored");
        return letters;
    }
    platform::RandomGenerator random;
    constexpr int MaxAttempts = 1000;
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        std::string c = letters;
        for (int j = static_cast<int>(c.size()) - 1; j >= 1; --j) {
            int k = random.Range(0, j + 1);
            std::swap(c[static_cast<std::size_t>(k)], c[static_cast<std::size_t>(j)]);
        }
        if (!IsEntry(c, strs))
            return c;
    }
    // Only reachable when very few orders avoid the answers: take the first of them in sorted order.
    std::string c = letters;
    std::sort(c.begin(), c.end());
    do {
        if (!IsEntry(c, strs))
            return c;
    } while (std::next_permutation(c.begin(), c.end()));
    return letters;
}

std::string ExtensionClass::ToUpperInvariant(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = ToUpper(c);
    return out;
}

std::string ExtensionClass::ToLowerInvariant(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = ToLower(c);
    return out;
}
