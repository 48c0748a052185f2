// OutsideTextTest.cpp — text from outside the game as a log line and as a dump shows it: nothing a
// terminal runs, nothing that reads backwards, nothing that splits a line, and always valid UTF-8.
#include "../CaseNames.h"
#include "../TempDir.h"
#include "backends/standins/LinkOpener.h"
#include "game/core/DumpWriter.h"
#include "game/core/Json.h"
#include "game/core/Log.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

struct EscapeCase {
    const char* what; // Names the row.
    std::string raw;
    const char* logged; // As EscapeControl gives it.
    const char* dumped; // As a dump's JSON string, quotes included.
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.what << " " << testsupport::Quoted(c.raw); }

class OutsideText : public ::testing::TestWithParam<EscapeCase> { };

// Bytes no log line or dump may carry raw: line ends for some line reader, or a terminal command.
bool HasLineBreakOrCommand(std::string_view text)
{
    for (const char* bad : { "\n", "\r", "\x1b", "\xC2\x85", "\xC2\x9B", "\x9B", "\xE2\x80\xA8",
             "\xE2\x80\xA9", "\xE2\x80\xAE" })
        if (text.find(bad) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

TEST_P(OutsideText, IsEscapedForTheLogAndTheDump)
{
    const EscapeCase& c = GetParam();
    const std::string logged = platform::EscapeControl(c.raw);
    EXPECT_EQ(logged, c.logged);
    EXPECT_FALSE(HasLineBreakOrCommand(logged)) << testsupport::Quoted(logged);

    platform::DumpWriter dump;
    dump.Field("text", c.raw);
    const std::string text = dump.Finish();
    EXPECT_EQ(text, std::string("{\"text\":") + c.dumped + "}");
    EXPECT_FALSE(HasLineBreakOrCommand(text)) << testsupport::Quoted(text);
    // Always valid JSON (the reader refuses text that is not UTF-8), and text that was valid UTF-8 reads
    // back as it was.
    auto doc = json::Document::Parse(text);
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    if (logged.find("\\x") == std::string::npos) {
        EXPECT_EQ(doc.Root()["text"].AsString(), c.raw);
    }
}

// Where a letter or digit follows a byte, the byte is written in octal: a hex escape would take it in.
INSTANTIATE_TEST_SUITE_P(Table, OutsideText,
    ::testing::Values(
        //          what                raw                          logged              dumped
        EscapeCase { "plain", "Level 3: TEA", "Level 3: TEA", R"("Level 3: TEA")" },
        EscapeCase { "backslash and quote", R"(C:\x "y")", R"(C:\x "y")", R"("C:\\x \"y\"")" },
        EscapeCase { "line ends and tab", "a\nb\r\tc", R"(a\nb\r\tc)", R"("a\nb\r\tc")" },
        EscapeCase {
            "escape and nul", std::string("\x1b[2J\0", 5), R"(\u001b[2J\u0000)", R"("\u001b[2J\u0000")" },
        EscapeCase { "delete", "a\x7f", R"(a\u007f)", R"("a\u007f")" },
        EscapeCase { "C1 next line", "a\xC2\x85z", R"(a\u0085z)", R"("a\u0085z")" },
        EscapeCase { "C1 CSI", "\302\23331m", R"(\u009b31m)", R"("\u009b31m")" },
        EscapeCase { "C1 first and last", "\xC2\x80\xC2\x9F", R"(\u0080\u009f)", R"("\u0080\u009f")" },
        EscapeCase { "lone CSI byte", "\23331m", R"(\x9b31m)", R"("\u009b31m")" },
        EscapeCase { "right to left override", "abc\342\200\256fed", R"(abc\u202efed)", R"("abc\u202efed")" },
        EscapeCase { "embeddings and marks", "\xE2\x80\xAA\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C",
            R"(\u202a\u200e\u200f\u061c)", R"("\u202a\u200e\u200f\u061c")" },
        EscapeCase { "isolates", "\xE2\x81\xA6\xE2\x81\xA9", R"(\u2066\u2069)", R"("\u2066\u2069")" },
        EscapeCase { "line and paragraph separators", "a\342\200\250b\342\200\251", R"(a\u2028b\u2029)",
            R"("a\u2028b\u2029")" },
        // Neighbours of the escaped ranges are ordinary text.
        EscapeCase { "no break space and per mille", "\xC2\xA0\xE2\x80\xB0\xE2\x81\xAA",
            "\xC2\xA0\xE2\x80\xB0\xE2\x81\xAA", "\"\xC2\xA0\xE2\x80\xB0\xE2\x81\xAA\"" },
        EscapeCase { "accents and emoji", "caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80",
            "\"caf\xC3\xA9 \xF0\x9F\x98\x80\"" },
        // Not UTF-8: each byte on its own.
        EscapeCase { "cut short at the end", "ab\xE2\x80", R"(ab\xe2\x80)", R"("ab\u00e2\u0080")" },
        EscapeCase { "overlong nul", "\xC0\x80", R"(\xc0\x80)", R"("\u00c0\u0080")" },
        EscapeCase { "surrogate", "\xED\xA0\x80", R"(\xed\xa0\x80)", R"("\u00ed\u00a0\u0080")" },
        EscapeCase { "past the last code point", "\xF4\x90\x80\x80", R"(\xf4\x90\x80\x80)",
            R"("\u00f4\u0090\u0080\u0080")" },
        EscapeCase { "lead without its follower", "\xC3z", R"(\xc3z)", R"("\u00c3z")" }),
    [](const auto& info) { return testsupport::CaseName(info.param.what); });

// A line longer than the cap is cut at a character, with a mark saying how long it was: one line from
// another program's answer cannot fill the log file or the reader of standard error.
TEST(LogLines, ALineLongerThanTheCapIsCutAtACharacterWithAMark)
{
    std::vector<std::string> got;
    int sink = platform::Log::AddSink([&](std::string_view l) { got.emplace_back(l); });
    std::string accents = "x";
    while (accents.size() < 3 * platform::Log::MaxLineBytes)
        accents += "\xC3\xA9"; // The cap falls inside one of these.
    platform::Log::Info(accents);
    const std::string exact(platform::Log::MaxLineBytes, 'y');
    platform::Log::Info(exact);
    platform::Log::RemoveSink(sink);

    ASSERT_EQ(got.size(), 2u);
    const std::string mark = " [line cut: " + std::to_string(accents.size()) + " bytes in all]";
    ASSERT_TRUE(got[0].ends_with(mark)) << got[0].substr(got[0].size() - 80);
    const std::string kept = got[0].substr(0, got[0].size() - mark.size());
    EXPECT_EQ(kept.size(), platform::Log::MaxLineBytes - 1) << "the half character is left out";
    EXPECT_EQ(kept, accents.substr(0, kept.size()));
    EXPECT_EQ(got[1], exact) << "a line of exactly the cap is kept whole";
}

// The link opener logs the link it could not open and the opener it tried: a link from the settings
// and the program's path are outside text, so both are escaped.
TEST(OutsideTextLinks, TheLinkOpenersFailuresAreLoggedEscaped)
{
    testsupport::TempDir dir { "letterloom-outside-links" };
    ASSERT_FALSE(dir.path.empty());
    std::vector<std::string> lines;
    int sink = platform::Log::AddSink([&](std::string_view l) { lines.emplace_back(l); });
    {
        platform::LinkOpener missing(
            platform::LinkOpener::Mode::Open, (dir.path / "open\302\205er").string());
        (void)missing.Open("https://store.example/\342\200\256fdp.exe");
        (void)missing.Open("javascript:\302\2332J");
        for (int i = 0; i < 500 && missing.RunningChildren() > 0; ++i) {
            missing.ReapChildren();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    platform::Log::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_FALSE(HasLineBreakOrCommand(line)) << testsupport::Quoted(line);
    EXPECT_NE(lines[0].find("https://store.example/\\u202efdp.exe"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("open\\u0085er"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("javascript:\\u009b2J"), std::string::npos) << lines[1];
}
