// GamesJsonTest.cpp — reading the more-games list: what is kept, what is left out, and the name checks.
#include "game/menus/GamesJson.h"

#include "game/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks how the more-games list is parsed and how its icon names and links are judged. The
// fixture adds a log sink before a test and removes it afterwards, so the reading tests can count
// the lines a parse writes as well as look at the entries it keeps. The name checks depend on
// their argument alone, so they run as plain tests without the fixture.
class GamesJsonRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda writes to this fixture's log, so the sink has to be removed before the
        // fixture dies; TearDown runs ahead of the members' destruction.
        sink = platform::Log::AddSink([this](std::string_view l) { log.emplace_back(l); });
    }
    void TearDown() override { platform::Log::RemoveSink(sink); }
    std::vector<std::string> log;
    int sink = 0;
};

TEST_F(GamesJsonRead, KeepsGoodEntriesInOrderAndLeavesOutWhatCannotBeRead)
{
    GamesJson list = GamesJson::Parse(R"({"games": [
        {"gameIcon": "a.svg", "gameName": "Alpha", "gameTag": "New", "gameUrl": "https://store.example/apps/a"},
        {"gameName": "Bravo", "gameUrl": "http://store.example/apps/b"},
        {"gameIcon": "c.svg", "gameName": "Charlie", "gameTag": 3, "gameUrl": "https://store.example/apps/c"},
        {"gameIcon": "d.svg", "gameName": "Delta", "gameUrl": "intent://store/apps/d"},
        {"gameIcon": "e.svg", "gameUrl": "https://store.example/apps/e"},
        {"gameIcon": "../../etc/f.svg", "gameName": "Foxtrot", "gameUrl": "https://store.example/apps/f"},
        {"gameName": "Golf", "gameUrl": "https://store.example/apps/g?q=a b"},
        ["not", "an", "object"]
    ]})");
    // An assert, because the lines below index the first three entries and must not run on a
    // shorter list.
    ASSERT_EQ(list.games.size(), 3u);
    EXPECT_EQ(list.games[0].gameName, "Alpha");
    EXPECT_EQ(list.games[0].gameIcon, "a.svg");
    EXPECT_EQ(list.games[0].gameTag, "New");
    EXPECT_EQ(list.games[1].gameName, "Bravo");
    EXPECT_EQ(list.games[1].gameTag, "") << "a missing tag reads as none";
    EXPECT_EQ(list.games[1].gameIcon, "");
    EXPECT_EQ(list.games[2].gameName, "Foxtrot");
    EXPECT_EQ(list.games[2].gameIcon, "") << "an icon outside Games/ is refused";
    // Five of the eight elements are left out: Charlie for a tag that is a number, Delta for its
    // scheme, the fifth for having no name, Golf for the blank in its link and the last for not
    // being an object. Foxtrot stays but loses its icon, which makes the sixth line.
    EXPECT_EQ(log.size(), 6u) << "one line for each entry left out or icon refused";
}

TEST_F(GamesJsonRead, DamagedOrShapelessDocumentsGiveNoGames)
{
    for (const char* text : { "", "{\"games\": [", "[]", "{\"games\": {}}", "{\"list\": []}" }) {
        // Cleared for each text, so that the count of one belongs to this parse alone.
        log.clear();
        EXPECT_TRUE(GamesJson::Parse(text).games.empty()) << text;
        EXPECT_EQ(log.size(), 1u) << text;
    }
    log.clear();
    EXPECT_TRUE(GamesJson::Parse(R"({"games": []})").games.empty());
    EXPECT_TRUE(log.empty()) << "an empty list is not a fault";
}

TEST(GamesJsonNames, IconNamesAreBareFileNames)
{
    struct Case {
        const char* name;
        bool safe;
    };
    for (Case c : { Case { "threadword.svg", true }, Case { "two.parts.png", true }, Case { "", false },
             Case { ".", false }, Case { "..", false }, Case { "a..svg", false },
             Case { "icons/x.svg", false }, Case { "..\\x.svg", false }, Case { "/abs.svg", false },
             Case { "tab\there.svg", false } })
        EXPECT_EQ(GamesJson::IsSafeIconName(c.name), c.safe) << c.name;
}

TEST(GamesJsonNames, LinksArePlainWebAddresses)
{
    struct Case {
        const char* url;
        bool plain;
    };
    for (Case c :
        { Case { "https://store.letterloom.example/apps/x", true }, Case { "http://a.example", true },
            Case { "https://", false }, Case { "https:///path", false }, Case { "ftp://a.example", false },
            Case { "javascript:alert(1)", false }, Case { "https://a.example/x y", false },
            Case { "https://a.example/\nx", false }, Case { "", false } })
        EXPECT_EQ(GamesJson::IsPlainWebLink(c.url), c.plain) << c.url;
}

} // namespace
