// Input.cpp — file reading and the single place that reports input faults.
#include "Input.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace wordlist {

// Input files are read whole in binary mode and then cut up in layers: text into lines, and lines
// into trimmed table entries. A file that cannot be opened is reported once, at the lowest layer,
// and the empty optional passes up through the others without a second message.
void Fail(const std::string& message) { std::cerr << "wordlist: " << message << '\n'; }

std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail("missing input " + path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path)
{
    auto text = ReadFile(path);
    if (!text)
        return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The last line counts even without a line end, and a final line end adds no empty line:
    // "a\n\nb\n" gives "a", "" and "b". An empty file gives an empty list, not a failure.
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        std::string line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::optional<std::vector<std::string>> ReadTableLines(const std::filesystem::path& path)
{
    auto lines = ReadLines(path);
    if (!lines)
        return std::nullopt;
    std::vector<std::string> kept;
    for (std::string line : *lines) {
        // The cut comes before trimming, so blanks in front of a comment go too, and a line
        // holding just a comment counts as blank. A '#' anywhere in a line starts a comment, so an
        // entry cannot contain one.
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        auto last = line.find_last_not_of(" \t");
        kept.push_back(line.substr(first, last - first + 1));
    }
    return kept;
}

} // namespace wordlist
