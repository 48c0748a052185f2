// PendingJournalTest.cpp — the file of changes a game could not save: read back exactly, never half
// applied when damaged.
#include "platform/store/PendingJournal.h"

#include "StoreTestSupport.h"

#include <climits>
#include <gtest/gtest.h>

using platform::PendingChange;
using platform::PendingJournal;
using Found = PendingJournal::Found;
namespace fs = std::filesystem;

namespace {

PendingChange Text(std::string key, std::string value)
{
    return { std::move(key), std::variant<int, std::string>(std::in_place_index<1>, std::move(value)) };
}
PendingChange Int(std::string key, int value) { return { std::move(key), value }; }
PendingChange Delete(std::string key) { return { std::move(key), std::nullopt }; }

// Keys and texts with the bytes a naive line format would trip on.
const std::vector<PendingChange> kChanges = {
    Text("LevelDet-4", "3/3|ant_tan_nat"),
    Int("NextLevel", 5),
    Int("Coins", INT_MIN),
    Text("Line\nbreak", std::string("nul\0and\nend 1 0\n", 16)),
    Text("", ""),
    Delete("Obsolete"),
    Int("Sound", 0),
};

TEST(PendingJournal, ReadsBackExactlyWhatWasWrittenAndReplacesTheOldFile)
{
    storetest::TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite.pending";
    std::string error;
    std::vector<PendingChange> read;
    std::string why;
    EXPECT_EQ(PendingJournal::Read(file, read, why), Found::None);

    ASSERT_TRUE(PendingJournal::Write(file, { Int("Old", 1) }, error)) << error;
    ASSERT_TRUE(PendingJournal::Write(file, kChanges, error)) << error;
    ASSERT_EQ(PendingJournal::Read(file, read, why), Found::Read) << why;
    ASSERT_EQ(read.size(), kChanges.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].key, kChanges[i].key) << i;
        EXPECT_EQ(read[i].value, kChanges[i].value) << i;
    }
    EXPECT_EQ(storetest::Listing(dir.path), std::vector<std::string> { "prefs.sqlite.pending" })
        << "no temporary file is left";

    ASSERT_TRUE(PendingJournal::Remove(file, error)) << error;
    EXPECT_EQ(PendingJournal::Read(file, read, why), Found::None);
}

// Every way a crash, a full disk or a hand edit can change the file: each is damaged, none is half read.
TEST(PendingJournal, AnyCutOrChangedByteIsDamagedNeverPartlyRead)
{
    storetest::TempDir dir;
    const fs::path file = dir.path / "prefs.sqlite.pending";
    std::string error;
    ASSERT_TRUE(PendingJournal::Write(file, kChanges, error)) << error;
    const std::string bytes = storetest::ReadFile(file);

    auto expectDamaged = [&](const std::string& damaged, const std::string& what) {
        storetest::WriteFile(file, damaged);
        std::vector<PendingChange> read;
        std::string why;
        EXPECT_EQ(PendingJournal::Read(file, read, why), Found::Damaged) << what;
        EXPECT_TRUE(read.empty()) << what;
        EXPECT_FALSE(why.empty()) << what;
    };
    for (std::size_t size = 0; size < bytes.size(); ++size)
        expectDamaged(bytes.substr(0, size), "cut to " + std::to_string(size) + " bytes");
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0x04);
        expectDamaged(changed, "byte " + std::to_string(at) + " changed");
    }
    expectDamaged(bytes + "t 1 1\nkv\n", "a change after the end");
}

} // namespace
