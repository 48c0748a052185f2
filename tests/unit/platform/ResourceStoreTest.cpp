// ResourceStoreTest.cpp — resources over ordered roots: precedence, kept bytes, refused paths, listing.
#include "game/core/FileResourceStore.h"
#include "game/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds two real root folders for each test. finding-words.json is in both with different text,
// so the text read tells which root answered; the other files are in one root only. Log lines are
// collected so that tests can count them.
class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's files.
        // Leftovers of an earlier run with the same id are cleared before anything is written.
        base = fs::temp_directory_path() / ("ll-resources-" + std::to_string(::getpid()));
        fs::remove_all(base);
        overrides = base / "override";
        packaged = base / "assets";
        Write(packaged / "Words_lists/finding-words.json", "packaged list");
        Write(packaged / "Words_lists/other.json", "other");
        Write(packaged / "settings.json", "{}");
        Write(overrides / "Words_lists/finding-words.json", "fixture list");
        Write(overrides / "Words_lists/extra.json", "extra");
        // A folder among the files, so that the listing test also shows that folder names are left
        // out.
        fs::create_directories(packaged / "Words_lists/nested");
        sink = platform::Log::AddSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override
    {
        // The sink's lambda writes into a member of this fixture, so it must be gone before the
        // fixture is destroyed.
        platform::Log::RemoveSink(sink);
        fs::remove_all(base);
    }
    static void Write(const fs::path& file, const std::string& text)
    {
        // An ofstream does not create missing folders; without this step the write would fail
        // silently.
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk when
        // Write returns. Opening truncates, so a second call replaces the old text.
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path base, overrides, packaged;
    std::vector<std::string> logged;
    int sink = 0;
};

TEST_F(ResourceStoreTest, OverridesComeFirstThenThePackagedAssets)
{
    // The order of the list is the precedence: the first root that has the file wins.
    platform::FileResourceStore store({ overrides, packaged });
    EXPECT_EQ(store.GetText("Words_lists/finding-words.json"), "fixture list");
    EXPECT_EQ(store.GetText("settings.json"), "{}");
    EXPECT_EQ(store.Locate("Words_lists/finding-words.json"),
        (overrides / "Words_lists/finding-words.json").string());
    EXPECT_EQ(store.Locate("Words_lists/other.json"), (packaged / "Words_lists/other.json").string());
    // The same path without the override root gives the other text, which shows that the packaged
    // file was there all along and only hidden.
    platform::FileResourceStore packagedOnly({ packaged });
    EXPECT_EQ(packagedOnly.GetText("Words_lists/finding-words.json"), "packaged list");
}

TEST_F(ResourceStoreTest, BytesAreReadOnceAndViewsStayValid)
{
    platform::FileResourceStore store({ overrides, packaged });
    // The view points into the store's own memory and is used again after the cache has grown and
    // the file has changed.
    auto first = store.GetText("Words_lists/finding-words.json");
    ASSERT_TRUE(first);
    for (int i = 0; i < 200; ++i) { // Grow the cache so that its table rehashes.
        Write(packaged / ("many/" + std::to_string(i)), std::to_string(i));
        store.GetText("many/" + std::to_string(i));
    }
    Write(overrides / "Words_lists/finding-words.json", "changed on disk");
    fs::remove(overrides / "Words_lists/extra.json");
    auto again = store.GetText("Words_lists/finding-words.json");
    // Short strings usually keep their bytes inside the string object, so a cache that moved its
    // strings while growing would leave this view dangling.
    EXPECT_EQ(*first, "fixture list");
    // Equal addresses prove more than equal text: the second call handed out the same kept bytes
    // and made no new copy.
    EXPECT_EQ(again->data(), first->data());
    EXPECT_EQ(store.GetText("many/7"), "7");
}

TEST_F(ResourceStoreTest, OpenTextKeepsSmallTextsAndReadsBigOnesAfreshInPieces)
{
    auto readAll = [](platform::TextReader& reader) {
        std::string text;
        // The buffer is smaller than the texts on purpose, so that reading has to continue across
        // calls: 12 bytes need at least three reads.
        char piece[5];
        while (std::size_t n = reader.Read(piece, sizeof piece))
            text.append(piece, n);
        // A read of zero bytes ends the loop whether the text is over or reading broke off, so the
        // failure flag is needed to tell the two apart.
        EXPECT_FALSE(reader.Failed());
        return text;
    };
    platform::FileResourceStore store({ overrides, packaged }, 8); // "fixture list" is 12 bytes.
    auto big = store.OpenText("Words_lists/finding-words.json");
    ASSERT_TRUE(big);
    EXPECT_FALSE(big->Whole()); // Not kept: no whole view to hand out.
    EXPECT_EQ(readAll(*big), "fixture list");
    auto small = store.OpenText("settings.json");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->Whole(), "{}");
    // Both files change after their first opening. The big one then shows its new text because it
    // is read from disk again, while the small one still gives the kept "{}".
    Write(overrides / "Words_lists/finding-words.json", "changed on disk");
    Write(packaged / "settings.json", "{\"changed\": 1}");
    EXPECT_EQ(readAll(*store.OpenText("Words_lists/finding-words.json")), "changed on disk");
    EXPECT_EQ(readAll(*store.OpenText("settings.json")), "{}");
    // A missing file and a refused path look the same to the caller: there is no reader to use.
    EXPECT_FALSE(store.OpenText("Words_lists/none.json"));
    EXPECT_FALSE(store.OpenText("../settings.json"));
}

TEST_F(ResourceStoreTest, MissingFilesAndFoldersGiveNoneWithoutALogLine)
{
    platform::FileResourceStore store({ overrides, packaged });
    EXPECT_FALSE(store.GetText("Words_lists/none.json"));
    EXPECT_FALSE(store.GetText("Words_lists")); // A folder is no text.
    EXPECT_FALSE(store.GetText(""));
    EXPECT_FALSE(store.Locate("nothing.png"));
    EXPECT_TRUE(store.List("no-such-folder").empty());
    // Looking for something that is not there is a normal question, unlike a refused path, and
    // must leave the log empty.
    EXPECT_TRUE(logged.empty());
    platform::FileResourceStore noRoots({});
    EXPECT_FALSE(noRoots.GetText("settings.json"));
}

TEST_F(ResourceStoreTest, PathsThatCouldLeaveTheRootsAreRefusedWithOneLine)
{
    // The file really exists just outside both roots, so a store that followed "../secret.txt"
    // would find it. The refusals below can therefore not be mistaken for a missing file.
    Write(base / "secret.txt", "outside");
    platform::FileResourceStore store({ overrides, packaged });
    // The second path starts in a folder that exists and climbs out from there. The last one needs
    // its length of 15, or the string would end at the zero byte and become the valid
    // "settings.json".
    const std::string refused[] = { "../secret.txt", "Words_lists/../../secret.txt", "..", "/etc/hostname",
        (base / "secret.txt").string(), "Words_lists\\finding-words.json",
        std::string("settings.json\0x", 15) };
    for (const auto& path : refused) {
        // Cleared for each path, so that the count below belongs to this path alone.
        logged.clear();
        EXPECT_FALSE(store.GetText(path)) << path;
        EXPECT_FALSE(store.Locate(path)) << path;
        EXPECT_TRUE(store.List(path).empty()) << path;
        // Three calls, one line each: the refusal is logged on every call and not just the first
        // time a path is seen.
        ASSERT_EQ(logged.size(), 3u) << path;
        EXPECT_NE(logged[0].find("refused the path"), std::string::npos) << logged[0];
        EXPECT_EQ(logged[0].find('\0'), std::string::npos); // Shown escaped.
    }
}

TEST_F(ResourceStoreTest, ListMergesFileNamesOverRootsSortedAndUnique)
{
    platform::FileResourceStore store({ overrides, packaged });
    std::vector<std::string> expected = { "extra.json", "finding-words.json", "other.json" };
    // finding-words.json appears once although both roots have it, and the folder "nested" does
    // not appear.
    EXPECT_EQ(store.List("Words_lists"), expected);
    EXPECT_EQ(store.List("Words_lists/"), expected);
    std::vector<std::string> top = { "settings.json" };
    // An empty path lists the top of the roots here, although it names no text for GetText. The
    // Words_lists folder is left out.
    EXPECT_EQ(store.List(""), top);
}

} // namespace
