// CatalogueTest.cpp — the word list lookups, the random pick, and lists that are missing or damaged.
#include "CatalogueFixture.h"

#include <algorithm>
#include <set>

namespace {

using Catalogue = CatalogueFixture;

// Also shows that a key the reader has no use for, the "x" of the first record, is passed over
// without a log line.
TEST_F(Catalogue, GetWordsReadsEveryRecordInOrderAndGivesAFreshCopy)
{
    UseList(R"({"words":[
        {"id":1,"correct_options":["eat","tea","ate"],"meanings":["To have food","A hot drink","Had food"],"x":0},
        {"id":2,"correct_options":["tops","stop","spot","post","pots"],"meanings":["a","b","c","d","e"]}]})");
    auto words = WordsJson::GetWords();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].id, 1);
    EXPECT_EQ(words[0].correct_options, (std::vector<std::string> { "eat", "tea", "ate" }));
    EXPECT_EQ(words[0].meanings[1], "A hot drink");
    EXPECT_EQ(words[1].correct_options.size(), 5u);
    // The returned list is damaged on purpose and then read again. If GetWords handed out shared
    // data, the second read would show one record, or a first record without answers.
    words[0].correct_options.clear();
    words.pop_back();
    auto again = WordsJson::GetWords();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].correct_options.size(), 3u);
    EXPECT_TRUE(logged.empty());
}

// Looks ids up without a full read before it. The list repeats id 2, yet the log stays empty: a
// lookup gives the first match and says nothing of the repeat, while GetWords reports one, as
// ARepeatedIdKeepsTheFirstPlayableRecordAndCountsOnce shows.
TEST_F(Catalogue, GetWordFromIdTakesTheFirstMatchAndGivesNoneForAnAbsentId)
{
    UseList(R"({"words":[
        {"id":1,"correct_options":["eat"],"meanings":["first"]},
        {"id":2,"correct_options":["tops"],"meanings":["first two"]},
        {"id":2,"correct_options":["stop"],"meanings":["second two"]}]})");
    auto two = WordsJson::GetWordFromId(2);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->correct_options[0], "tops");
    EXPECT_EQ(WordsJson::GetWordFromId(1)->meanings[0], "first");
    EXPECT_FALSE(WordsJson::GetWordFromId(3));
    EXPECT_FALSE(WordsJson::GetWordFromId(0));
    EXPECT_FALSE(WordsJson::GetWordFromId(-1));
    EXPECT_TRUE(logged.empty());
}

TEST_F(Catalogue, ADamagedRecordIsSkippedWithItsIndexAndTheOthersKept)
{
    // Each record but the first and last breaks in its own way. 4294967297 is 2^32 + 1, which
    // would turn into a valid id 1 if it were cut to 32 bits. Id 4 appears twice, first with a
    // number among its meanings and then whole, so a damaged record must not use up its id.
    UseList(R"({"words":[
        {"id":1,"correct_options":["eat"],"meanings":["ok"]},
        {"id":"2","correct_options":["tops"],"meanings":["id is text"]},
        {"id":3,"meanings":["no answers"]},
        {"id":4,"correct_options":["dog"],"meanings":["ok", 5]},
        {"id":5.5,"correct_options":["cat"],"meanings":["id has a fraction"]},
        {"id":4294967297,"correct_options":["cat"],"meanings":["id beyond 32 bits"]},
        [6],
        {"id":4,"correct_options":["god"],"meanings":["the good four"]}]})");
    auto words = WordsJson::GetWords();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].id, 1);
    EXPECT_EQ(words[1].correct_options[0], "god");
    // Indexes start at 0 and count skipped records too, so they match positions in the file. The
    // id is added only where it could be read: the records with "2", 5.5 and 4294967297 are named
    // by index alone.
    const char* expected[] = {
        "the record at index 1 has no 32-bit integer \"id\"; it is skipped",
        "the record at index 2 (id 3) has no list of texts \"correct_options\"; it is skipped",
        "the record at index 3 (id 4) has no list of texts \"meanings\"; it is skipped",
        "the record at index 4 has no 32-bit integer \"id\"; it is skipped",
        "the record at index 5 has no 32-bit integer \"id\"; it is skipped",
        "the record at index 6 is not an object; it is skipped",
    };
    // Must stop the test on a mismatch, because the loop below uses the log's size to index
    // `expected`.
    ASSERT_EQ(logged.size(), std::size(expected));
    for (std::size_t i = 0; i < logged.size(); ++i)
        EXPECT_EQ(logged[i], std::string("WordsJson: Words_lists/finding-words.json: ") + expected[i]);

    // The lookup by id agrees with the full read: the damaged four is passed over for the good one, and
    // a record already reported is not reported again.
    logged.clear();
    auto four = WordsJson::GetWordFromId(4);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->correct_options[0], "god");
    EXPECT_TRUE(logged.empty());
    EXPECT_FALSE(WordsJson::GetWordFromId(3));
    // The record with id 5.5 must not be found by rounding it down to 5.
    EXPECT_FALSE(WordsJson::GetWordFromId(5));
}

// One record and what both ways of reading must make of it. Answers and a log line can go
// together: a repeated answer is reported, yet the record is still played without it.
struct RecordCase {
    const char* name;
    const char* record; // The second record of a list whose first and third are whole.
    // The answers and meanings it is played with; empty answers: it is skipped.
    std::vector<std::string> answers;
    std::vector<std::string> meanings;
    // Null where the record must be taken without a word.
    const char* logLine; // The line it gives, after "...finding-words.json: the record at index 1 (id 2) ".
};

TEST_F(Catalogue, EveryRecordIsCheckedByOneRuleForTheFullReadAndTheLookupById)
{
    // Answers are trimmed and put in lower case before they are compared, so " Tea\t" becomes
    // "tea", and "Tea" after "tea" is a repeat. Its meaning "c" leaves with it, which keeps
    // answers and meanings paired by position. A record without "meanings" is played with none,
    // but "meanings" of the wrong type gets it skipped.
    const RecordCase cases[] = {
        //  name, record, answers played, meanings played, line
        { "whole", R"({"id":2,"correct_options":["tea","eat"],"meanings":["a","b"]})", { "tea", "eat" },
            { "a", "b" }, nullptr },
        { "capitals and blanks", R"({"id":2,"correct_options":[" Tea\t","EAT "],"meanings":["a","b"]})",
            { "tea", "eat" }, { "a", "b" }, nullptr },
        { "no meanings list", R"({"id":2,"correct_options":["tea"]})", { "tea" }, {}, nullptr },
        { "repeated answer", R"({"id":2,"correct_options":["tea","eat","Tea"],"meanings":["a","b","c"]})",
            { "tea", "eat" }, { "a", "b" }, "repeats the answer \"tea\"; the repeat is left out" },
        { "empty answer list", R"({"id":2,"correct_options":[],"meanings":[]})", {}, {},
            "has no answers; it is skipped" },
        { "empty answer", R"({"id":2,"correct_options":["tea",""],"meanings":["a","b"]})", {}, {},
            "has an answer that is not a word of the letters a to z (\"\"); it is skipped" },
        { "blank answer", R"({"id":2,"correct_options":["  "],"meanings":["a"]})", {}, {},
            "has an answer that is not a word of the letters a to z (\"  \"); it is skipped" },
        { "not anagrams", R"({"id":2,"correct_options":["tea","at"],"meanings":["a","b"]})", {}, {},
            "has answers that are not anagrams of one another (\"tea\" and \"at\"); it is skipped" },
        { "same length, other letters", R"({"id":2,"correct_options":["tea","tee"],"meanings":["a","b"]})",
            {}, {}, "has answers that are not anagrams of one another (\"tea\" and \"tee\"); it is skipped" },
        { "UTF-8 letter", R"({"id":2,"correct_options":["caf\u00e9"],"meanings":["a"]})", {}, {},
            "has an answer that is not a word of the letters a to z (\"caf\xc3\xa9\"); it is skipped" },
        { "digit", R"({"id":2,"correct_options":["t3a"],"meanings":["a"]})", {}, {},
            "has an answer that is not a word of the letters a to z (\"t3a\"); it is skipped" },
        { "inner blank", R"({"id":2,"correct_options":["te a"],"meanings":["a"]})", {}, {},
            "has an answer that is not a word of the letters a to z (\"te a\"); it is skipped" },
        { "meanings not texts", R"({"id":2,"correct_options":["tea"],"meanings":"a"})", {}, {},
            "has no list of texts \"meanings\"; it is skipped" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record under test sits between two whole ones. That fixes its index at 1 and shows
        // that skipping it harms neither neighbour.
        UseList(std::string(R"({"words":[{"id":1,"correct_options":["ab"],"meanings":["x"]},)") + c.record
            + R"(,{"id":3,"correct_options":["cd"],"meanings":["y"]}]})");
        // Reports are remembered from read to read, and each case puts its record at the same
        // index with the same id. Without this call a line could be held back as already given.
        WordsJson::ForgetReportedRecords();
        logged.clear();
        // Both reads run before the log is checked. The single line expected therefore also proves
        // that the lookup doesn't repeat what the full read reported.
        auto words = WordsJson::GetWords();
        auto two = WordsJson::GetWordFromId(2);
        if (c.logLine)
            EXPECT_EQ(logged,
                std::vector<std::string> {
                    std::string("WordsJson: Words_lists/finding-words.json: the record at "
                                "index 1 (id 2) ")
                    + c.logLine });
        else
            EXPECT_TRUE(logged.empty());
        // Two records when the middle one is skipped, three when it is played. The index
        // `words[1]` used below relies on this check.
        ASSERT_EQ(words.size(), c.answers.empty() ? 2u : 3u);
        EXPECT_EQ(words.back().id, 3);
        ASSERT_EQ(two.has_value(), !c.answers.empty());
        if (two) {
            EXPECT_EQ(two->correct_options, c.answers);
            EXPECT_EQ(two->meanings, c.meanings);
            EXPECT_EQ(words[1].correct_options, c.answers);
            EXPECT_EQ(words[1].meanings, c.meanings);
        }
    }
}

// A record claims its id only if it can be played. Index 1 fails the anagram rule, so index 2
// becomes level 2 and index 3 is the repeat; id 0 is refused for its value. Indexes 0, 2 and 5
// remain, with ids 1, 2 and 4.
TEST_F(Catalogue, ARepeatedIdKeepsTheFirstPlayableRecordAndCountsOnce)
{
    UseList(R"({"words":[
        {"id":1,"correct_options":["ab"],"meanings":["x"]},
        {"id":2,"correct_options":["tea","at"],"meanings":["unplayable two"]},
        {"id":2,"correct_options":["tea"],"meanings":["first playable two"]},
        {"id":2,"correct_options":["eat"],"meanings":["repeat"]},
        {"id":0,"correct_options":["ab"],"meanings":["no level zero"]},
        {"id":4,"correct_options":["cd"],"meanings":["y"]}]})");
    auto words = WordsJson::GetWords();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1].meanings[0], "first playable two");
    EXPECT_EQ(words[2].id, 4); // Ids are kept as written: there is no level 3.
    EXPECT_EQ(WordsJson::GetWordFromId(2)->meanings[0], "first playable two");
    EXPECT_FALSE(WordsJson::GetWordFromId(0));
    const std::string where = "WordsJson: Words_lists/finding-words.json: the record at index ";
    // Compared as a whole, so the order counts: lines come in the order of the records, whatever
    // the reason for skipping them.
    EXPECT_EQ(logged,
        (std::vector<std::string> { where
                + "1 (id 2) has answers that are not anagrams of one another (\"tea\" and \"at\"); it is "
                  "skipped",
            where + "3 repeats id 2; the first one is the level, this one is skipped",
            where + "4 (id 0) has an id below 1, which no level can have; it is skipped" }));
    // Read after read, each record is reported once.
    logged.clear();
    // The results are dropped on purpose; only the silence of the log matters here.
    WordsJson::GetWords();
    WordsJson::GetWordFromId(2);
    EXPECT_TRUE(logged.empty());
}

struct DamagedCase {
    const char* name;
    // Kept apart from an empty text, which does create a file and gives the "empty document" line
    // instead.
    std::optional<std::string> text; // None: no file at all.
    const char* logLine;
};

TEST_F(Catalogue, AMissingOrDamagedListReadsAsEmptyWithOneLine)
{
    const std::string good = ListWithIds({ 1, 2, 3 }); // 197 characters on one line.
    // The columns follow from the 197 characters of `good`. Without its last two, 195 are left and
    // the end is met at column 196. Without the last one and with ",}" added, the comma stands at
    // 197 and the brace, where a key should be, at 198.
    const DamagedCase cases[] = {
        { "missing", std::nullopt,
            "WordsJson: Words_lists/finding-words.json is missing; the catalogue is empty" },
        { "cut short", good.substr(0, good.size() - 2),
            "WordsJson: Words_lists/finding-words.json is damaged (line 1, column 196: unexpected end of "
            "text); "
            "the catalogue is empty" },
        { "damage after every record", good.substr(0, good.size() - 1) + ",}",
            "WordsJson: Words_lists/finding-words.json is damaged (line 1, column 198: expected a string "
            "key); "
            "the catalogue is empty" },
        { "garbage", "\x01\x02 not json",
            "WordsJson: Words_lists/finding-words.json is damaged (line 1, column 1: expected a value); the "
            "catalogue is empty" },
        { "empty file", "",
            "WordsJson: Words_lists/finding-words.json is damaged (line 1, column 1: empty document); the "
            "catalogue is empty" },
        { "no words", R"({"levels":[]})",
            "WordsJson: Words_lists/finding-words.json has no \"words\" list; the catalogue is empty" },
        { "words not a list", R"({"words":{"id":1}})",
            "WordsJson: Words_lists/finding-words.json has no \"words\" list; the catalogue is empty" },
        { "root a list", "[1,2]",
            "WordsJson: Words_lists/finding-words.json has no \"words\" list; the catalogue is empty" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the previous case's file, so that a case without text really finds none.
        // Either branch then installs a new store, since the old one may still hold the bytes it
        // has read.
        std::filesystem::remove(root / "Words_lists/finding-words.json");
        if (c.text)
            UseList(*c.text);
        else
            UseStore();
        logged.clear();
        EXPECT_TRUE(WordsJson::GetWords().empty());
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0], c.logLine);
        logged.clear();
        EXPECT_FALSE(WordsJson::GetWordFromId(1)); // Even though record 1 comes before the damage.
        // The lookup gives the line again although GetWords has just logged it. A fault of the
        // whole list is reported by each of these reads, unlike a skipped record, which is
        // reported once.
        EXPECT_EQ(logged, std::vector<std::string> { c.logLine });
        EXPECT_FALSE(WordsJson::GetRandomWord());
        // The total follows the list, and a list that can't be read counts as no puzzles.
        EXPECT_EQ(PlayStats::TotalWordPuzzles, 0);
    }
}

TEST_F(Catalogue, NoResourceStoreReadsAsEmpty)
{
    // Changes a copy and leaves the other services as they were; TearDown puts `saved` back.
    platform::Services services = saved;
    services.resources = nullptr;
    platform::Install(services);
    EXPECT_TRUE(WordsJson::GetWords().empty());
    EXPECT_FALSE(WordsJson::GetWordFromId(1));
    // One line for each of the two reads.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("no resource store"), std::string::npos);
}

// With 2 and 4 won, only 1 and 3 can be drawn, and as neither may come twice running, the picks
// must alternate. Forty draws thus meet both ids whatever the seed.
TEST_F(Catalogue, RandomPickNeverGivesAWonPuzzleNorTheSameOneTwiceRunning)
{
    UseList(ListWithIds({ 1, 2, 3, 4 }));
    WordsJson::showedId = { 2, 4 };
    // No record has id -1, so the first draw passes the comparison with the last one.
    int last = -1;
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        auto pick = WordsJson::GetRandomWord();
        ASSERT_TRUE(pick);
        EXPECT_TRUE(pick->id == 1 || pick->id == 3) << pick->id;
        EXPECT_NE(pick->id, last);
        // GetRandomWord itself records its pick here, and the next draw avoids it; the test
        // doesn't set it between draws.
        EXPECT_EQ(WordsJson::previousId, pick->id);
        last = pick->id;
        seen.insert(pick->id);
    }
    EXPECT_EQ(seen.size(), 2u);
    // Counts the whole list, the two won puzzles included, not just those still to be drawn.
    EXPECT_EQ(PlayStats::TotalWordPuzzles, 4);
}

// A state of the game before a draw and the ids the draw may give. The pick has to give up exactly
// when the won ids and the previous one together cover the distinct ids of the list.
struct GiveUpCase {
    const char* name;
    std::vector<int> ids; // The list.
    std::vector<int> showed; // showedId.
    int previous; // previousId.
    std::vector<int> picks; // The possible results; empty: the pick gives up.
};

TEST_F(Catalogue, RandomPickGivesUpWhenWonAndPreviousCoverEveryIdOfTheList)
{
    // In "all but the previous won", 1 and 3 are won and 2 was just shown, so nothing is left.
    // With 1 won and 3 previous, only 2 remains. In "stale won ids", 7, 8 and 9 match no record,
    // so just the previous id 1 is ruled out and both 2 and 3 may come.
    const GiveUpCase cases[] = {
        //  name                                   list         showedId      previous  results
        { "every id won", { 1, 2, 3 }, { 3, 1, 2 }, -1, {} },
        { "all but the previous won", { 1, 2, 3 }, { 1, 3 }, 2, {} },
        { "one left", { 1, 2, 3 }, { 1, 3 }, -1, { 2 } },
        { "one left besides the previous", { 1, 2, 3 }, { 1 }, 3, { 2 } },
        // An id won twice counts once: the raw count (3) would equal the list's size and give up.
        { "id won twice", { 1, 2, 3 }, { 1, 1, 2 }, -1, { 3 } },
        // ... and with the previous pick, a raw count of 2 would equal N-1 and give up.
        { "id won twice, previous", { 1, 2, 3 }, { 1, 1 }, 3, { 2 } },
        // Won ids that are no longer in the list do not count (a raw count would skip previousId).
        { "stale won ids", { 1, 2, 3 }, { 7, 8, 9 }, 1, { 2, 3 } },
        { "empty list", {}, {}, -1, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseList(ListWithIds(c.ids));
        // Repeated because the draw is random: one lucky pick could hide a wrong rule. The state
        // is set anew each time, since a successful pick changes `previousId` and would turn the
        // next draw into another case.
        for (int draw = 0; draw < 20; ++draw) {
            WordsJson::showedId = c.showed;
            WordsJson::previousId = c.previous;
            auto pick = WordsJson::GetRandomWord();
            // Checked before the result, as the total must be set even when the pick gives up.
            EXPECT_EQ(PlayStats::TotalWordPuzzles, static_cast<int>(c.ids.size()));
            ASSERT_EQ(pick.has_value(), !c.picks.empty());
            if (pick) {
                EXPECT_NE(std::find(c.picks.begin(), c.picks.end(), pick->id), c.picks.end()) << pick->id;
                EXPECT_EQ(WordsJson::previousId, pick->id);
            } else {
                // Giving up must leave the previous id alone, so a failed draw doesn't change what
                // a later one avoids.
                EXPECT_EQ(WordsJson::previousId, c.previous);
            }
        }
    }
}

TEST_F(Catalogue, RandomPickWithDuplicateIdsInTheListEnds)
{
    // Ids 1 and 1 and 2: two distinct ids; with both won the pick must give up, not draw forever.
    UseList(ListWithIds({ 1, 1, 2 }));
    WordsJson::showedId = { 1, 2 };
    EXPECT_FALSE(WordsJson::GetRandomWord());
    // Here one id is won and the other is the previous pick. Together they cover both distinct
    // ids, so this draw must end without a result as well.
    WordsJson::showedId = { 1 };
    WordsJson::previousId = 2;
    EXPECT_FALSE(WordsJson::GetRandomWord());
}

TEST_F(Catalogue, AListReadInPiecesGivesWhatAKeptListGives)
{
    // The same texts through a store that keeps them and one that reads them from the file in pieces on
    // every lookup: the same records, the same lines, the same failures. A line about a record waits for
    // the end of the list, which may still turn out to be damaged.
    const std::string list = ListWithIds({ 1, 2, 3, 2 });
    // Readable JSON, but its answers differ in length and so can't be anagrams. It makes the
    // lookup of id 4 fail on a record that is there.
    const std::string badRecord = R"({"id": 4, "correct_options": ["ab", "abc"]})";
    const std::string texts[] = {
        list,
        list.substr(0, list.size() - 2) + "," + badRecord + "]}",
        list.substr(0, list.size() - 2) + "," + badRecord + "]", // Cut short after the bad record.
        list.substr(0, list.size() - 2) + "," + badRecord + ",]}",
        R"({"w\u006frds": )" + list.substr(9), // The list under a key written with escapes.
        R"({"words": {"id": 1}})",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::vector<std::string> lines[2];
        std::vector<std::vector<Word>> words[2];
        // Pass 0 uses the default keep limit and pass 1 a limit of 0, which makes the store read
        // the file in pieces. The store is built here because UseList would give both passes the
        // default limit.
        for (int pieces = 0; pieces < 2; ++pieces) {
            std::ofstream(root / "Words_lists/finding-words.json", std::ios::binary) << text;
            store = std::make_unique<platform::FileResourceStore>(std::vector<std::filesystem::path> { root },
                pieces ? 0 : platform::FileResourceStore::DefaultKeepLimit);
            platform::Services services = saved;
            services.resources = store.get();
            platform::Install(services);
            // Without this the second pass would leave out the record lines the first one has
            // already given, and the logs would differ.
            WordsJson::ForgetReportedRecords();
            logged.clear();
            auto all = WordsJson::GetWords();
            words[pieces].push_back(all);
            // Entry 0 of `words[pieces]` is the full read and entries 1 to 4 are the lookups by
            // id. A failed lookup is kept as an empty list, so failures are compared too.
            for (int id = 1; id <= 4; ++id) {
                auto one = WordsJson::GetWordFromId(id);
                words[pieces].push_back(one ? std::vector<Word> { *one } : std::vector<Word> {});
            }
            // GetLevels must agree with the full read on which records count and in what order;
            // its number of answers is checked against the list GetWords gave.
            auto levels = WordsJson::GetLevels();
            ASSERT_EQ(levels.size(), all.size());
            for (std::size_t i = 0; i < all.size(); ++i) {
                EXPECT_EQ(levels[i].id, all[i].id);
                EXPECT_EQ(levels[i].answers, static_cast<int>(all[i].correct_options.size()));
            }
            // Copied after the last read, so the lines of the full read, the lookups and the
            // levels are all compared, in their order.
            lines[pieces] = logged;
        }
        EXPECT_EQ(lines[1], lines[0]);
        ASSERT_EQ(words[1].size(), words[0].size());
        for (std::size_t i = 0; i < words[0].size(); ++i) {
            // The sizes are asserted before the records are indexed. A lookup that succeeds in one
            // pass only stops the test here.
            ASSERT_EQ(words[1][i].size(), words[0][i].size());
            for (std::size_t j = 0; j < words[0][i].size(); ++j) {
                EXPECT_EQ(words[1][i][j].id, words[0][i][j].id);
                EXPECT_EQ(words[1][i][j].correct_options, words[0][i][j].correct_options);
                EXPECT_EQ(words[1][i][j].meanings, words[0][i][j].meanings);
            }
        }
    }
}

} // namespace
