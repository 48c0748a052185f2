// DriverCommand.cpp — the driver's command grammar: verbs, argument counts and value checks.
#include "backends/headless/DriverCommand.h"

#include <algorithm>

namespace headless {

namespace {
    std::vector<std::string> SplitWords(std::string_view s)
    {
        std::vector<std::string> words;
        std::size_t i = 0;
        while (i < s.size()) {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
                ++i;
            std::size_t start = i;
            while (i < s.size() && s[i] != ' ' && s[i] != '\t')
                ++i;
            if (i > start)
                words.emplace_back(s.substr(start, i - start));
        }
        return words;
    }

    struct Shape {
        const char* verb;
        std::size_t minWords, maxWords; // Including the verb.
    };
    constexpr Shape Shapes[] = {
        { "start", 1, 1 }, { "open", 2, 4 }, { "wait", 2, 2 }, { "frames", 2, 2 }, { "tap", 2, 3 },
        { "swipe", 3, 3 }, { "drag", 5, 6 }, { "type", 2, 2 }, { "key", 2, 2 }, { "focus", 2, 2 },
        { "net", 2, 2 }, { "ad", 2, 4 }, { "analytics", 2, 2 }, { "pref", 3, 5 }, { "screenshot", 2, 2 },
        { "dump", 1, 1 }, { "quit", 1, 1 }, { "clock", 2, 2 },
    };
}

ParseResult ParseDriverLine(std::string_view line)
{
    ParseResult result;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') {
        result.skip = true;
        return result;
    }
    line.remove_prefix(first);
    DriverCommand cmd;
    // Commands whose last argument is free text: `analytics received T` and `pref set KEY text T`.
    auto words = SplitWords(line);
    const std::string& verb = words[0];
    if (verb == "analytics" && words.size() >= 2 && words[1] != "other") {
        // The title or token is the rest of the line after the subcommand.
        std::size_t at = line.find(words[1], verb.size()) + words[1].size();
        std::string_view rest = at < line.size() ? line.substr(at + 1) : std::string_view();
        cmd.words = { words[0], words[1] };
        cmd.text = std::string(rest);
        cmd.hasText = true;
        result.command = std::move(cmd);
        return result;
    }
    if (verb == "pref" && words.size() >= 4 && words[1] == "set" && words[3] == "text") {
        // Find the blank after "text" in the raw line: the value is everything after it, as it stands.
        std::size_t at = 0;
        for (int w = 0; w < 4; ++w) {
            at = line.find_first_not_of(" \t", at);
            at = line.find_first_of(" \t", at);
            if (at == std::string_view::npos)
                break;
        }
        cmd.words = { words[0], words[1], words[2], words[3] };
        cmd.text = at == std::string_view::npos ? std::string() : std::string(line.substr(at + 1));
        cmd.hasText = true;
        result.command = std::move(cmd);
        return result;
    }
    auto shape = std::find_if(std::begin(Shapes), std::end(Shapes), [&](const Shape& s) { return verb == s.verb; });
    if (shape == std::end(Shapes)) {
        result.error = "unknown command '" + verb + "'";
        return result;
    }
    if (words.size() < shape->minWords || words.size() > shape->maxWords) {
        result.error = "wrong number of arguments for '" + verb + "'";
        return result;
    }
    cmd.words = std::move(words);
    result.command = std::move(cmd);
    return result;
}

} // namespace headless
