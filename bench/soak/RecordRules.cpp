// RecordRules.cpp — parsing and forming level records, and reading the answers of the word list.
#include "RecordRules.h"

#include "game/core/Json.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

namespace soak {

namespace {

    // Takes digits alone, so a sign, a space or an empty part gives none; from_chars by itself
    // would accept a leading minus. Leading zeros pass: "007" reads as 7.
    std::optional<int> Decimal(std::string_view text)
    {
        if (text.empty()
            || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        int v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // A run of digits too long for an int, such as "99999999999", passes the digit test and is
        // turned away here.
        if (ec != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return v;
    }

    bool Contains(const std::vector<std::string>& list, const std::string& item)
    {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

} // namespace

std::optional<ParsedRecord> ParseRecord(const std::string& text)
{
    const auto slash = text.find('/');
    const auto bar = text.find('|');
    // The first slash must come before the first bar; this also keeps the length `bar - slash - 1`
    // below from wrapping round.
    if (slash == std::string::npos || bar == std::string::npos || bar < slash)
        return std::nullopt;
    auto found = Decimal(std::string_view(text).substr(0, slash));
    auto total = Decimal(std::string_view(text).substr(slash + 1, bar - slash - 1));
    if (!found || !total || *found > *total)
        return std::nullopt;
    ParsedRecord r { *found, *total, {} };
    std::string rest = text.substr(bar + 1);
    // "2/5|CAT_DOG" gives 2, 5 and the words CAT and DOG. Nothing after the bar gives no words,
    // while a trailing "_" gives a last empty word, because `from` may equal the size. The number
    // of words is not compared with `found`.
    for (std::size_t from = 0; !rest.empty() && from <= rest.size();) {
        auto next = rest.find('_', from);
        r.words.push_back(rest.substr(from, next == std::string::npos ? std::string::npos : next - from));
        if (next == std::string::npos)
            break;
        from = next + 1;
    }
    return r;
}

std::string ExpectedRecord(const std::vector<std::string>& answers, const std::vector<std::string>& unfound,
    const std::vector<std::string>& foundList)
{
    // The min keeps the unsigned subtraction from wrapping when more words are unfound than there
    // are answers; found is then 0.
    const std::size_t found = answers.size() - std::min(answers.size(), unfound.size());
    std::vector<std::string> words;
    // With answers CAT, DOG, COW, unfound COW and found list DOG, DOG, CAT, the result is
    // "2/3|DOG_CAT". A short found list leaves fewer words than the count says.
    for (const auto& w : foundList)
        if (words.size() < found && Contains(answers, w) && !Contains(words, w))
            words.push_back(w);
    std::string text = std::to_string(found) + "/" + std::to_string(answers.size()) + "|";
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? "_" : "") + words[i];
    return text;
}

std::map<int, std::vector<std::string>> ReadLevels(const std::filesystem::path& wordList)
{
    std::ifstream in(wordList, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json::Document doc = json::Document::Parse(text);
    std::map<int, std::vector<std::string>> levels;
    json::Value words = doc.Root()["words"];
    for (std::size_t i = 0; i < words.Size(); ++i) {
        auto id = words[i]["id"].AsInt();
        json::Value options = words[i]["correct_options"];
        if (!id)
            continue;
        // Entries that share an id add to one list, and an id without options still gets an empty
        // one.
        std::vector<std::string>& answers = levels[static_cast<int>(*id)];
        // An option that is not a string is kept as "", so the number of answers still matches the
        // file.
        for (std::size_t k = 0; k < options.Size(); ++k)
            answers.emplace_back(options[k].AsString().value_or(""));
    }
    return levels;
}

} // namespace soak
