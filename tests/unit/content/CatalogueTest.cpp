// CatalogueTest.cpp — the word list lookups, the random pick, and lists that are missing or damaged.
#include "CatalogueFixture.h"

#include <algorithm>
#include <set>

namespace {

using Catalogue = CatalogueFixture;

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
    words[0].correct_options.clear();
    words.pop_back();
    auto again = WordsJson::GetWords();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].correct_options.size(), 3u);
    EXPECT_TRUE(logged.empty());
}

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
    const char* expected[] = {
        "the record at index 1 has no 32-bit integer \"id\"; it is skipped",
        "the record at index 2 has no list of texts \"correct_options\"; it is skipped",
        "the record at index 3 has no list of texts \"meanings\"; it is skipped",
        "the record at index 4 has no 32-bit integer \"id\"; it is skipped",
        "the record at index 5 has no 32-bit integer \"id\"; it is skipped",
        "the record at index 6 is not an object; it is skipped",
    };
    ASSERT_EQ(logged.size(), std::size(expected));
    for (std::size_t i = 0; i < logged.size(); ++i)
        EXPECT_EQ(logged[i], std::string("WordsJson: Words_lists/finding-words.json: ") + expected[i]);

    // The lookup by id agrees with the full read: the damaged four is passed over for the good one.
    logged.clear();
    auto four = WordsJson::GetWordFromId(4);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->correct_options[0], "god");
    EXPECT_EQ(logged.size(), 1u);
    EXPECT_FALSE(WordsJson::GetWordFromId(3));
    EXPECT_FALSE(WordsJson::GetWordFromId(5));
}

struct DamagedCase {
    const char* name;
    std::optional<std::string> text; // None: no file at all.
    const char* logLine;
};

TEST_F(Catalogue, AMissingOrDamagedListReadsAsEmptyWithOneLine)
{
    const std::string good = ListWithIds({ 1, 2, 3 }); // 197 characters on one line.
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
        EXPECT_EQ(logged, std::vector<std::string> { c.logLine });
        EXPECT_FALSE(WordsJson::GetRandomWord());
        EXPECT_EQ(PlayStats::TotalWordPuzzles, 0);
    }
}

TEST_F(Catalogue, NoResourceStoreReadsAsEmpty)
{
    platform::Services services = saved;
    services.resources = nullptr;
    platform::Install(services);
    EXPECT_TRUE(WordsJson::GetWords().empty());
    EXPECT_FALSE(WordsJson::GetWordFromId(1));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("no resource store"), std::string::npos);
}

TEST_F(Catalogue, RandomPickNeverGivesAWonPuzzleNorTheSameOneTwiceRunning)
{
    UseList(ListWithIds({ 1, 2, 3, 4 }));
    WordsJson::showedId = { 2, 4 };
    int last = -1;
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        auto pick = WordsJson::GetRandomWord();
        ASSERT_TRUE(pick);
        EXPECT_TRUE(pick->id == 1 || pick->id == 3) << pick->id;
        EXPECT_NE(pick->id, last);
        EXPECT_EQ(WordsJson::previousId, pick->id);
        last = pick->id;
        seen.insert(pick->id);
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(PlayStats::TotalWordPuzzles, 4);
}

struct GiveUpCase {
    const char* name;
    std::vector<int> ids; // The list.
    std::vector<int> showed; // showedId.
    int previous; // previousId.
    std::vector<int> picks; // The possible results; empty: the pick gives up.
};

TEST_F(Catalogue, RandomPickGivesUpWhenWonAndPreviousCoverEveryIdOfTheList)
{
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
        for (int draw = 0; draw < 20; ++draw) {
            WordsJson::showedId = c.showed;
            WordsJson::previousId = c.previous;
            auto pick = WordsJson::GetRandomWord();
            EXPECT_EQ(PlayStats::TotalWordPuzzles, static_cast<int>(c.ids.size()));
            ASSERT_EQ(pick.has_value(), !c.picks.empty());
            if (pick) {
                EXPECT_NE(std::find(c.picks.begin(), c.picks.end(), pick->id), c.picks.end()) << pick->id;
                EXPECT_EQ(WordsJson::previousId, pick->id);
            } else {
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
    WordsJson::showedId = { 1 };
    WordsJson::previousId = 2;
    EXPECT_FALSE(WordsJson::GetRandomWord());
}

} // namespace
