// TestNamesTest.cpp — every test has a name that is the same in every build, so `ctest -R` finds it.
#include "CaseNames.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

bool IsWord(const std::string& part)
{
    if (part.empty())
        return false;
    for (char c : part)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

bool IsNumber(const std::string& part) { return part.find_first_not_of("0123456789") == std::string::npos; }

} // namespace

TEST(TestNames, EveryTableRowIsNamedAfterWhatItHolds)
{
    const auto& unit = *::testing::UnitTest::GetInstance();
    std::set<std::string> seen;
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const auto& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const auto& test = *suite.GetTestInfo(t);
            const std::string full = std::string(suite.name()) + "." + test.name();
            EXPECT_TRUE(seen.insert(full).second) << full;
            if (!test.value_param())
                continue;
            // A row's name is the part after the last '/'; a bare index would move when rows move.
            const std::string name = test.name();
            const std::string row = name.substr(name.rfind('/') + 1);
            EXPECT_TRUE(IsWord(row) && !IsNumber(row)) << full;
            // What the listing shows for the row: raw bytes here would hold pointers.
            EXPECT_EQ(std::string(test.value_param()).find("-byte object <"), std::string::npos)
                << full << " shows " << test.value_param();
        }
    }
}

TEST(TestNames, CaseNameKeepsWordsAndMarksWhatItDrops)
{
    struct Row {
        const char* text;
        const char* name;
    };
    const Row rows[] = {
        // text                       name
        { "", "empty" },
        { "  # ", "empty" },
        { "tap  question 3\r", "tap_question_3" },
        { "pref set LevelDet-2", "pref_set_LevelDet_2" }, // A dash inside a word is a gap.
        { "-1 -> 0", "neg1_0" }, // A dash that starts a number is a sign.
        { "_A_", "_A_" }, // '_' is already a word character.
        { "\"\\xC3\\xA9t\"", "xC3_xA9t" },
    };
    for (const Row& r : rows)
        EXPECT_EQ(testsupport::CaseName(r.text), r.name) << testsupport::Quoted(r.text);
}
