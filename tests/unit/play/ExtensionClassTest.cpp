// ExtensionClassTest.cpp — the scrambled letter row: never an answer, one generator per call, and the
// letters laid out as stored when no order avoids every answer.
#include "game/play/ExtensionClass.h"

#include "../CaseNames.h"
#include "game/core/Log.h"
#include "game/core/Random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

struct ShuffleCase {
    std::vector<std::string> answers;
    const char* letters; // The first answer's letters, trimmed.
    bool scrambles; // Some order avoids every answer.
};

void PrintTo(const ShuffleCase& c, std::ostream* os)
{
    for (const auto& answer : c.answers)
        *os << (&answer == &c.answers.front() ? "" : " ") << testsupport::Quoted(answer);
}

class Shuffle : public ::testing::TestWithParam<ShuffleCase> {
protected:
    void SetUp() override
    {
        sink = platform::Log::AddSink([this](std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override
    {
        platform::Log::RemoveSink(sink);
        platform::SeedSource::UseClock();
    }
    std::vector<std::string> log;
    int sink = 0;
};

std::string Sorted(std::string s)
{
    std::sort(s.begin(), s.end());
    return s;
}

} // namespace

TEST_P(Shuffle, SpellsNoAnswerOrLaysOutAsStored)
{
    const auto& c = GetParam();
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        platform::SeedSource::UseFixedSeed(seed);
        log.clear();
        const std::string row = ExtensionClass::Shuffle(c.answers);
        EXPECT_EQ(Sorted(row), Sorted(c.letters)) << "seed " << seed;
        if (c.scrambles) {
            EXPECT_EQ(std::find(c.answers.begin(), c.answers.end(), row), c.answers.end())
                << "seed " << seed << " spelled " << row;
            EXPECT_TRUE(log.empty());
        } else {
            EXPECT_EQ(row, c.letters);
            ASSERT_EQ(log.size(), 1u);
            EXPECT_NE(log[0].find("laid out as stored"), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Shuffle,
    ::testing::Values(
        //         answers                                letters   scrambles
        ShuffleCase { { "tea", "eat", "ate" }, "tea", true },
        ShuffleCase { { "letter", "settle" }, "letter", true }, // Repeated letters.
        ShuffleCase { { "baa", "aba" }, "baa", true }, // Only "aab" is left.
        ShuffleCase { { "tea", "eat", "ate", "eta", "tae" }, "tea", true }, // Only "aet" is left.
        ShuffleCase { { " on ", "no" }, "on", true }, // Blanks around the first answer are not tiles.
        ShuffleCase { { "a" }, "a", false }, // One letter.
        ShuffleCase { { "aa" }, "aa", false }, // One letter repeated.
        ShuffleCase { { "ab", "ba" }, "ab", false }, // Every order is an answer.
        ShuffleCase { { "aab", "aba", "baa" }, "aab", false }),
    testsupport::PrintedName());

TEST(ShuffleSeeding, EveryAttemptOfOneCallDrawsFromOneGenerator)
{
    // "aab" is the only order of baa / aba that is no answer, so most calls need several attempts;
    // still only one seed may be taken from the seed source per call.
    platform::SeedSource::UseFixedSeed(7);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ExtensionClass::Shuffle({ "baa", "aba" }), "aab");
    std::mt19937_64 stream(7);
    for (int i = 0; i < 10; ++i)
        stream();
    EXPECT_EQ(platform::SeedSource::NextSeed(), stream());
    platform::SeedSource::UseClock();
}

TEST(ShuffleSeeding, AnEmptyListGivesNoLetters) { EXPECT_EQ(ExtensionClass::Shuffle({}), ""); }

TEST(InvariantCase, ChangesAsciiLettersOnly)
{
    EXPECT_EQ(ExtensionClass::ToUpperInvariant("tan-ya_9\xc3\xa9"), "TAN-YA_9\xc3\xa9");
    EXPECT_EQ(ExtensionClass::ToLowerInvariant("TAN-YA_9\xc3\x89"), "tan-ya_9\xc3\x89");
}
