// DriverCommandTest.cpp — the driver's grammar: words, free text, and what is refused.
#include "backends/headless/DriverCommand.h"

#include "../CaseNames.h"

#include <gtest/gtest.h>

using headless::ParseDriverLine;

namespace {
// Feeds single lines to ParseDriverLine and compares the outcome with a table. A row expects one
// of three results: the line is skipped, it is refused with a message, or it gives a command with
// words and perhaps free text. The test checks them in that order and stops at the first that
// applies, so the later fields of a skipped or refused row are not looked at.
struct LineCase {
    const char* line;
    bool skip;
    const char* error; // Part of the message, or null when the line is a command.
    std::vector<std::string> words;
    const char* text; // Free text, or null.
};

// GoogleTest finds this through the parameter's namespace, so it has to stay beside LineCase;
// without it a failing row would print as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << testsupport::Quoted(c.line); }
}

class DriverLines : public ::testing::TestWithParam<LineCase> { };

TEST_P(DriverLines, Parse)
{
    const LineCase& c = GetParam();
    auto r = ParseDriverLine(c.line);
    EXPECT_EQ(r.skip, c.skip);
    if (c.skip)
        return;
    if (c.error) {
        ASSERT_FALSE(r.command);
        // Only a part of the message is compared, so its other wording may change without touching
        // the table.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        return;
    }
    ASSERT_TRUE(r.command) << r.error;
    EXPECT_EQ(r.command->words, c.words);
    // Null and "" differ here: "" expects free text that is present but empty, as after "pref set
    // K text".
    if (c.text) {
        EXPECT_TRUE(r.command->hasText);
        EXPECT_EQ(r.command->text, c.text);
    } else
        EXPECT_FALSE(r.command->hasText);
}

// Between words, runs of spaces and a final carriage return vanish. In free text only the one
// space after the last word is taken: three spaces before "spaced" leave two, and the trailing
// space stays.
INSTANTIATE_TEST_SUITE_P(Table, DriverLines,
    ::testing::Values(
        //       line                                   skip   error                 words text
        LineCase { "", true, nullptr, {}, nullptr },
        LineCase { "   # a comment", true, nullptr, {}, nullptr },
        LineCase { "tap  question   3\r", false, nullptr, { "tap", "question", "3" }, nullptr },
        LineCase { "pref set LevelDet-2 text 2/5|ant_tan", false, nullptr,
            { "pref", "set", "LevelDet-2", "text" }, "2/5|ant_tan" },
        LineCase { "pref set K text   spaced  out ", false, nullptr, { "pref", "set", "K", "text" },
            "  spaced  out " },
        LineCase { "pref set K text", false, nullptr, { "pref", "set", "K", "text" }, "" },
        LineCase { "analytics received Daily puzzle!", false, nullptr, { "analytics", "received" },
            "Daily puzzle!" },
        LineCase { "analytics other", false, nullptr, { "analytics", "other" }, nullptr },
        LineCase { "explode now", false, "unknown command 'explode'", {}, nullptr },
        LineCase { "dump please", false, "wrong number of arguments", {}, nullptr },
        LineCase { "swipe levels", false, "wrong number of arguments", {}, nullptr }),
    testsupport::PrintedName());
