// CatalogueWriter.cpp — JSON text of the levels and the all-or-nothing file write.
#include "CatalogueWriter.h"

#include "Input.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace wordlist {

namespace {

    // Levels are turned into JSON text in memory and then saved through a temporary file that is
    // renamed over the target. Strings go through the quoting helper, and the list helper lays out
    // one array for one key. The words and meanings of a level come from the same pass over its
    // answers, so the two arrays stay parallel by index.
    std::string Quoted(const std::string& text)
    {
        std::string out = "\"";
        for (char c : text) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                    out += escaped;
                } else {
                    out += c;
                }
            }
        }
        return out + "\"";
    }

    // The caller says whether this is the object's last key, because JSON allows no trailing comma
    // after the closing bracket. An empty list still gives a valid, empty array.
    void AppendList(std::string& out, const char* key, const std::vector<std::string>& items, bool last)
    {
        out += "      \"";
        out += key;
        out += "\": [\n";
        for (std::size_t i = 0; i < items.size(); ++i)
            out += "        " + Quoted(items[i]) + (i + 1 < items.size() ? ",\n" : "\n");
        out += last ? "      ]\n" : "      ],\n";
    }

} // namespace

std::string CatalogueText(const std::vector<Level>& levels)
{
    std::string out = "{\n  \"words\": [\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        std::vector<std::string> words;
        std::vector<std::string> meanings;
        for (const Answer& answer : levels[i].answers) {
            words.push_back(answer.word);
            meanings.push_back(answer.meaning);
        }
        out += "    {\n      \"id\": " + std::to_string(i + 1) + ",\n";
        AppendList(out, "correct_options", words, false);
        AppendList(out, "meanings", meanings, true);
        out += i + 1 < levels.size() ? "    },\n" : "    }\n";
    }
    return out + "  ]\n}\n";
}

bool WriteAtomically(const std::filesystem::path& target, const std::string& text)
{
    // The temporary file sits in the target's own directory, which keeps the rename within one
    // file system.
    std::filesystem::path temporary = target;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing before the test brings out write errors that would otherwise stay hidden in the
        // buffer until the destructor. The enclosing block then closes the file before it is
        // renamed.
        out.flush();
        if (!out) {
            Fail("cannot write " + temporary.string());
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        Fail("cannot move " + temporary.string() + " to " + target.string() + ": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace wordlist
