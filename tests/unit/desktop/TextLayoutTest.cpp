// TextLayoutTest.cpp — <b> markup runs and line breaking of label text.
#include "backends/desktop/TextLayout.h"

#include <gtest/gtest.h>

using namespace desktop;

namespace {

// Regular glyphs are 10 px wide, bold ones 12 px, so widths are easy to reckon.
int Measure(std::string_view text, bool bold) { return int(text.size()) * (bold ? 12 : 10); }

std::string Joined(const std::vector<TextLine>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += '|';
        for (const auto& run : lines[i].runs)
            out += run.bold ? "*" + run.text + "*" : run.text;
    }
    return out;
}

TEST(TextMarkup, SplitsBoldRuns)
{
    struct Case {
        const char* text;
        bool bold;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        // text                          label bold  runs
        { "Find <b>3</b> words", false, { { "Find ", false }, { "3", true }, { " words", false } } },
        { "<B>x</b>y", false, { { "x", true }, { "y", false } } }, // Either case.
        { "a </b>b", false, { { "a b", false } } }, // An unmatched close is dropped.
        { "<b>a<b>b</b>c</b>d", false, { { "abc", true }, { "d", false } } }, // Nested.
        { "x<b>y</b>", true, { { "xy", true } } }, // A bold label stays bold.
        { "1 < 2 <i>no</i>", false, { { "1 < 2 <i>no</i>", false } } }, // Other tags are text.
        { "<b></b>", false, {} },
        { "<b>open", false, { { "open", true } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseMarkup(c.text, c.bold), c.runs) << c.text;
}

TEST(TextLines, BreaksBetweenWordsAndInsideLongOnes)
{
    struct Case {
        const char* text;
        int wrap;
        const char* lines;
    };
    const Case cases[] = {
        // text                 wrap  lines
        { "the cat sat", 70, "the cat|sat" }, // "the cat" is exactly 70.
        { "the cat sat", 69, "the|cat|sat" }, { "word   spaced", 60, "word|spaced" }, // Spaces at a break go.
        { "abcdefghij", 40, "abcd|efgh|ij" }, // A word wider than the line.
        { "hi abcdefghij", 40, "hi|abcd|efgh|ij" }, { "no wrap at all here", 0, "no wrap at all here" },
        { "a\n\nb", 0, "a||b" }, // Empty lines keep their place.
        { "  indented text", 200, "  indented text" }, // A paragraph's leading spaces stay.
        { "end   ", 100, "end" }, { "one two\nthree", 50, "one|two|three" },
        { "go <b>W</b>ord", 50, "go|*W*ord" }, // One word across a change of weight.
        { "x", 1, "x" }, // At least one character per line.
        { "", 100, "" },
        // Links wrap after '/' or '?' rather than mid-name, but never between "//" or inside "1/2".
        { "https://ab.cd/ef/gh", 90, "https://|ab.cd/ef/|gh" }, { "a.b/p?x=1", 60, "a.b/p?|x=1" },
        { "ab//cd", 40, "ab//|cd" }, { "go 12/34", 40, "go|12/3|4" }, { "and/or", 40, "and/|or" },
        { "a/b c", 100, "a/b c" }, // A break opportunity is not a break.
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(BreakLines(ParseMarkup(c.text, false), c.wrap, Measure)), c.lines)
            << c.text << " at " << c.wrap;
}

TEST(TextLines, WidthsCountEachWeight)
{
    auto lines = BreakLines(ParseMarkup("ab <b>cd</b>\nlonger line", false), 0, Measure);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, 30 + 24);
    EXPECT_EQ(lines[1].width, 110);
    for (const auto& line : BreakLines(ParseMarkup("many short words that wrap a lot", false), 65, Measure))
        EXPECT_LE(line.width, 65);
}

} // namespace
