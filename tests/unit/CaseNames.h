// CaseNames.h — stable, readable names for the rows of parameterised test tables.
#pragma once

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace testsupport {

// gtest names a row by its index unless told otherwise, and ctest's discovery would list it by the
// row's printed bytes (pointers included, so names changed from one build to the next). Every table
// therefore names its rows from what they hold. A gtest name may hold only letters, digits and '_':
// letters, digits and '_' are kept, every other run of characters becomes one '_' (none at either
// end), a '-' that starts a number reads "neg", and nothing at all reads "empty". gtest itself stops
// the run when two rows of one table end up with the same name.
inline std::string CaseName(std::string_view text)
{
    auto isWord = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    std::string name;
    bool gap = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool negative = c == '-' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9'
            && (i == 0 || !isWord(text[i - 1]));
        if (!isWord(c) && !negative) {
            gap = true;
            continue;
        }
        if (gap && !name.empty())
            name += '_';
        gap = false;
        name += negative ? std::string("neg") : std::string(1, c);
    }
    return name.empty() ? "empty" : name;
}

// A text as a test list shows it: quoted, with control and non-ASCII bytes as \n, \t, \xNN.
inline std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

// Names each row after what its PrintTo shows, so the listed value and the name agree.
struct PrintedName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return CaseName(::testing::PrintToString(info.param));
    }
};

} // namespace testsupport
