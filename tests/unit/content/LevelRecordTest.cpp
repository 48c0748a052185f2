// LevelRecordTest.cpp — the level record: percentages, found words, what is written, labels, NextLevel.
#include "game/content/LevelRecord.h"

#include "backends/store/MemoryPreferenceStore.h"
#include "game/content/PrefKeys.h"
#include "game/core/Log.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

class LevelRecordStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        sink = platform::Log::AddSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override { platform::Log::RemoveSink(sink); }

    platform::MemoryPreferenceStore store;
    std::vector<std::string> logged;
    int sink = 0;
};

struct ReadCase {
    const char* record;
    int percent;
    Words found; // What GetWordsDet loads.
};

TEST(LevelRecord, PercentAndFoundWordsOfARecord)
{
    const ReadCase cases[] = {
        //  record            percent  found words
        { "", 0, {} },
        { "1/5|ant", 20, { "ant" } },
        { "2/5|ant_tan", 40, { "ant", "tan" } },
        { "2/3|a_b", 66, { "a", "b" } }, // Truncated, not rounded.
        { "1/3|a", 33, { "a" } },
        { "1/5|", 20, {} },
        { "2/5", 40, {} }, // No word part at all.
        { "5/5|a_b_c_d_e", 100, {} }, // A completed level starts again from nothing.
        { "3/3|a_a_a", 100, {} },
        { "0/0|x", 0, { "x" } }, // A total of 0 reads as 0 %, never a failure.
        { "0/0", 0, {} },
        { "2/5|ant|tan", 40, { "ant" } }, // Only the piece after the first bar holds words.
        { "3/5|ant_ant_tan", 60, { "ant", "ant", "tan" } }, // No duplicate test on reading.
        { "2/5|ant__tan", 40, { "ant", "", "tan" } },
        { "2147483647/2147483647|a", 100, {} }, // No overflow in found × 100.
        // Malformed: 0 % and no words.
        { "|ant", 0, {} },
        { "garbage", 0, {} },
        { "25|ant", 0, {} }, // No "/".
        { "a/5|ant", 0, {} },
        { "2/b|ant", 0, {} },
        { "/5|ant", 0, {} },
        { "2/|ant", 0, {} },
        { "-1/5|ant", 0, {} },
        { "1/-5|ant", 0, {} },
        { "+1/5|ant", 0, {} },
        { " 1/5|ant", 0, {} },
        { "1/5 |ant", 0, {} },
        { "6/5|a_b_c_d_e_f", 0, {} }, // Found above total.
        { "1/0|ant", 0, {} },
        { "1/2/3|ant", 0, {} },
        { "99999999999/99999999999|a", 0, {} }, // Beyond 32 bits.
        { "1.5/3|a", 0, {} },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(progress::PercentOf(c.record), c.percent) << c.record;
        EXPECT_EQ(progress::FoundWords(c.record), c.found) << c.record;
    }
}

TEST_F(LevelRecordStore, ReadingUsesTheLevelsKeyAndNeverRewritesIt)
{
    EXPECT_EQ(progress::GetGamePercent(store, 3), 0); // Never played.
    store.SetString("LevelDet-3", "2/3|eat_tea");
    store.SetString("LevelDet-30", "garbage");
    store.SetInt("LevelDet-4", 7); // Of the wrong type: reads as absent.
    EXPECT_EQ(progress::GetGamePercent(store, 3), 66);
    EXPECT_EQ(progress::GetGamePercent(store, 30), 0);
    EXPECT_EQ(progress::GetGamePercent(store, 4), 0);
    Words shown;
    progress::GetWordsDet(store, 30, shown);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(store.GetString("LevelDet-30"), "garbage"); // Left as it is.
    EXPECT_FALSE(store.HasKey("LevelDet-1"));
}

TEST_F(LevelRecordStore, GetWordsDetAppendsAndLogsEveryEntry)
{
    store.SetString(prefs::LevelDetKey(7), "2/4|eat_tea");
    Words shown;
    progress::GetWordsDet(store, 7, shown);
    EXPECT_EQ(shown, (Words { "eat", "tea" }));
    EXPECT_EQ(logged,
        (std::vector<std::string> {
            "eat --- answerShowed GetWordsDet", "tea --- answerShowed GetWordsDet" }));

    store.SetString(prefs::LevelDetKey(8), "4/4|eat_tea_ate_eta");
    Words none;
    logged.clear();
    progress::GetWordsDet(store, 8, none);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(logged.empty());
}

struct WriteCase {
    const char* name;
    Words answers;
    Words toShow; // Unfound.
    Words showed; // answersShowed, in order.
    const char* record;
};

TEST(LevelRecord, RecordTextTakesTheFirstFoundCountDistinctAnswers)
{
    const Words five = { "ant", "tan", "nat", "tna", "atn" };
    const WriteCase cases[] = {
        { "two of five", five, { "nat", "tna", "atn" }, { "ant", "tan" }, "2/5|ant_tan" },
        { "order of finding kept", five, { "ant", "tna", "atn" }, { "nat", "tan" }, "2/5|nat_tan" },
        { "first of one", { "eat", "tea", "ate" }, { "tea", "ate" }, { "eat" }, "1/3|eat" },
        { "all found", { "eat", "tea" }, {}, { "tea", "eat" }, "2/2|tea_eat" },
        // A stored word that is no longer an answer is passed over, not written in place of a found one.
        { "stale stored word", five, { "nat", "tna", "atn" }, { "old", "ant", "tan" }, "2/5|ant_tan" },
        // A word restored twice is written once.
        { "repeated entry", five, { "nat", "tna", "atn" }, { "ant", "ant", "tan" }, "2/5|ant_tan" },
        { "more entries than found", five, { "tan", "nat", "tna", "atn" }, { "ant", "tan", "nat" },
            "1/5|ant" },
        { "fewer entries than found", five, { "tna", "atn" }, { "ant" }, "3/5|ant" },
        { "none found", five, five, {}, "0/5|" },
        { "spelling must match exactly", { "eat", "tea" }, { "tea" }, { "EAT", "eat" }, "1/2|eat" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(progress::RecordText(c.answers, c.toShow, c.showed), c.record) << c.name;
}

// Found words stored for a puzzle that has since changed at the same level.
TEST(LevelRecord, RestorableWordsKeepOnlyAnswersOfTheCurrentPuzzle)
{
    struct Case {
        const char* name;
        Words stored;
        Words answers;
        Words kept;
    };
    const Case cases[] = {
        { "same puzzle", { "tea", "eat" }, { "tea", "eat", "ate" }, { "tea", "eat" } },
        { "an answer dropped", { "eat", "tea" }, { "tea", "ate" }, { "tea" } },
        { "none still answers", { "letter" }, { "stop", "pots" }, {} },
        { "repeated entry once", { "tea", "tea" }, { "tea", "ate" }, { "tea" } },
        { "spelling must match exactly", { "TEA" }, { "tea", "ate" }, {} },
        // Leaving nothing to find would let any entry win the level: it starts again instead.
        { "covers every answer", { "ant", "tan" }, { "ant" }, {} },
        { "record of a bigger puzzle", { "eat", "tea" }, { "eat", "tea" }, {} },
        { "no answers", { "ant" }, {}, {} },
        { "nothing stored", {}, { "ant" }, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(progress::RestorableWords(c.stored, c.answers), c.kept) << c.name;
}

TEST_F(LevelRecordStore, UpdateGameDetailsWritesTheRecordOrEmptiesItOnReplay)
{
    const Words answers = { "ant", "tan", "nat", "tna", "atn" };
    progress::UpdateGameDetails(store, 12, false, answers, { "nat", "tna", "atn" }, { "ant", "tan" });
    EXPECT_EQ(store.GetString("LevelDet-12"), "2/5|ant_tan");
    EXPECT_EQ(logged, std::vector<std::string> { "SavedMainGame UpdateGameDetails -- 12 -- 2/5|ant_tan" });
    EXPECT_EQ(progress::GetGamePercent(store, 12), 40);

    logged.clear();
    progress::UpdateGameDetails(store, 12, true, answers, answers, {});
    EXPECT_TRUE(store.HasKey("LevelDet-12")); // The key stays, with empty text.
    EXPECT_EQ(store.GetString("LevelDet-12"), "");
    EXPECT_EQ(logged, std::vector<std::string> { "SavedMainGame UpdateGameDetails -- 12 -- " });
    EXPECT_EQ(progress::GetGamePercent(store, 12), 0);
    Words shown;
    progress::GetWordsDet(store, 12, shown);
    EXPECT_TRUE(shown.empty());
}

TEST_F(LevelRecordStore, ACompletedLevelReplayedDropsToItsNewProgress)
{
    const Words answers = { "eat", "tea", "ate" };
    store.SetString("LevelDet-2", "3/3|eat_tea_ate");
    Words shown;
    progress::GetWordsDet(store, 2, shown);
    EXPECT_TRUE(shown.empty()); // The board starts from nothing...
    EXPECT_EQ(progress::GetGamePercent(store, 2), 100); // ... while the record still says 100 %.
    shown.push_back("tea");
    progress::UpdateGameDetails(store, 2, false, answers, { "eat", "ate" }, shown);
    EXPECT_EQ(store.GetString("LevelDet-2"), "1/3|tea");
}

// A won level played again keeps its best beside the record, so the level page does not lose the win;
// the record itself follows the replay as before.
TEST_F(LevelRecordStore, AWonLevelKeepsItsBestBesideTheReplaysRecord)
{
    const Words answers = { "saw", "was" };
    struct Case {
        const char* name;
        const char* before; // The record before the write; nullptr: none.
        bool isReplay;
        Words toShow, showed; // The board at the write.
        const char* after;
        int shown; // ShownPercent after the write.
        bool bestKept;
    };
    const Case cases[] = {
        // name                          before        replay unfound  found  after     shown best
        { "first word of a replay", "2/2|saw_was", false, { "was" }, { "saw" }, "1/2|saw", 100, true },
        { "replay from the pause panel", "2/2|saw_was", true, answers, {}, "", 100, true },
        { "a level still in progress", "1/2|saw", true, answers, {}, "", 0, false },
        { "first word, no record", nullptr, false, { "was" }, { "saw" }, "1/2|saw", 50, false },
        { "the win itself", "1/2|saw", false, {}, { "saw", "was" }, "2/2|saw_was", 100, false },
        { "a malformed record", "2/x|saw_was", false, { "was" }, { "saw" }, "1/2|saw", 50, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MemoryPreferenceStore fresh;
        if (c.before)
            fresh.SetString("LevelDet-1", c.before);
        progress::UpdateGameDetails(fresh, 1, c.isReplay, answers, c.toShow, c.showed);
        EXPECT_EQ(fresh.GetString("LevelDet-1"), c.after);
        EXPECT_EQ(progress::ShownPercent(fresh, 1), c.shown);
        EXPECT_EQ(fresh.HasKey("LevelBest-1"), c.bestKept);
        EXPECT_EQ(progress::GetGamePercent(fresh, 1), progress::PercentOf(c.after)); // The record's rule.
    }

    // Won again on the replay: the best stays, the record is complete once more.
    store.SetString("LevelDet-1", "2/2|saw_was");
    progress::UpdateGameDetails(store, 1, false, answers, { "was" }, { "saw" });
    progress::UpdateGameDetails(store, 1, false, answers, {}, { "saw", "was" });
    EXPECT_EQ(store.GetString("LevelDet-1"), "2/2|saw_was");
    EXPECT_EQ(progress::ShownPercent(store, 1), 100);
}

TEST_F(LevelRecordStore, AMalformedBestReadsAsAbsent)
{
    store.SetString("LevelDet-3", "1/4|tea");
    struct {
        const char* name;
        std::optional<int> asInt;
        const char* asText;
        std::optional<int> best;
        int shown;
    } cases[] = {
        { "none: a store from before the best was kept", std::nullopt, nullptr, std::nullopt, 25 },
        { "kept", 100, nullptr, 100, 100 },
        { "below the record", 10, nullptr, 10, 25 },
        { "above 100", 101, nullptr, std::nullopt, 25 },
        { "negative", -1, nullptr, std::nullopt, 25 },
        { "of the wrong type", std::nullopt, "100", std::nullopt, 25 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteKey("LevelBest-3");
        if (c.asInt)
            store.SetInt("LevelBest-3", *c.asInt);
        if (c.asText)
            store.SetString("LevelBest-3", c.asText);
        EXPECT_EQ(progress::BestPercent(store, 3), c.best);
        EXPECT_EQ(progress::ShownPercent(store, 3), c.shown);
    }
}

TEST(LevelRecord, CountLabels)
{
    struct {
        std::size_t total, unfound;
        const char *complete, *completed, *percent, *counter;
    } cases[] = {
        //  total unfound  completeGame completedGame completedPercent counterText
        { 5, 4, "5", "1", "20%", "1/5" },
        { 3, 1, "3", "2", "66%", "2/3" },
        { 3, 0, "3", "3", "100%", "3/3" },
        { 0, 0, "0", "0", "0%", "0/0" },
    };
    for (const auto& c : cases) {
        auto labels = progress::SetPercentageCounter(c.total, c.unfound);
        EXPECT_EQ(labels.completeGame, c.complete);
        EXPECT_EQ(labels.completedGame, c.completed);
        EXPECT_EQ(labels.completedPercent, c.percent);
        EXPECT_EQ(labels.counterText, c.counter);
    }
}

TEST_F(LevelRecordStore, NextLevelReadsAsAtLeastOneWithoutRewritingTheKey)
{
    EXPECT_EQ(progress::ReadNextLevel(store), 1); // Absent.
    EXPECT_FALSE(store.HasKey(prefs::NextLevel));
    const int stored[] = { 0, -4, 1, 7 };
    const int read[] = { 1, 1, 1, 7 };
    for (std::size_t i = 0; i < std::size(stored); ++i) {
        store.SetInt(prefs::NextLevel, stored[i]);
        EXPECT_EQ(progress::ReadNextLevel(store), read[i]);
        EXPECT_EQ(store.GetInt(prefs::NextLevel), stored[i]);
    }
    store.SetString(prefs::NextLevel, "9"); // Of the wrong type.
    EXPECT_EQ(progress::ReadNextLevel(store), 1);
}

} // namespace
