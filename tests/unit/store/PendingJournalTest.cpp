// PendingJournalTest.cpp — the file of changes a game could not save: read back exactly, never half
// applied when damaged, and moved aside by the store without touching the saved progress.
#include "backends/store/PendingJournal.h"

#include "StoreTestSupport.h"
#include "backends/store/SqlitePreferenceStore.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::PendingChange;
using platform::PendingJournal;
using platform::SqlitePreferenceStore;
using Found = PendingJournal::Found;
namespace fs = std::filesystem;

namespace {

// A change holds an optional variant: index 1 is text, index 0 an integer, and no value at all
// means the key is deleted. Naming the index fixes the type.
PendingChange Text(std::string key, std::string value)
{
    return { std::move(key), std::variant<int, std::string>(std::in_place_index<1>, std::move(value)) };
}
PendingChange Int(std::string key, int value) { return { std::move(key), value }; }
// Deletion is distinct from storing empty text, which is why kChanges has both an empty Text and a
// Delete.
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
    // A file that does not exist is an ordinary result, not damage.
    EXPECT_EQ(PendingJournal::Read(file, read, why), Found::None);

    // This change must vanish with the second write. If writing appended, the read would give
    // eight changes instead of seven.
    ASSERT_TRUE(PendingJournal::Write(file, { Int("Old", 1) }, error)) << error;
    ASSERT_TRUE(PendingJournal::Write(file, kChanges, error)) << error;
    ASSERT_EQ(PendingJournal::Read(file, read, why), Found::Read) << why;
    // The sizes must match before the loop, which indexes kChanges by the size of what was read.
    ASSERT_EQ(read.size(), kChanges.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].key, kChanges[i].key) << i;
        // The comparison covers the type too, so an integer 0, the text "0" and a deletion all
        // differ. Text is compared by length, past the zero byte in the "Line\nbreak" value.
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

    // Each call overwrites the file and starts with an empty list, so any change found in it came
    // from this damaged read.
    auto expectDamaged = [&](const std::string& damaged, const std::string& what) {
        storetest::WriteFile(file, damaged);
        std::vector<PendingChange> read;
        std::string why;
        EXPECT_EQ(PendingJournal::Read(file, read, why), Found::Damaged) << what;
        EXPECT_TRUE(read.empty()) << what;
        EXPECT_FALSE(why.empty()) << what;
    };
    // The full size is left out because that file is intact; size 0 is the empty file, which
    // counts as damaged too.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        expectDamaged(bytes.substr(0, size), "cut to " + std::to_string(size) + " bytes");
    // Flipping one bit always alters the byte but can leave it plausible: '1' (0x31) becomes '5'
    // (0x35), still a digit. A reader that checked only the shape of the lines would let such a
    // change through.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0x04);
        expectDamaged(changed, "byte " + std::to_string(at) + " changed");
    }
    // The added change is well formed in itself, a text with a one-byte key "k" and a one-byte
    // value "v", so the reader must also insist that nothing follows the end.
    expectDamaged(bytes + "t 1 1\nkv\n", "a change after the end");
}

// The store's side: a damaged journal gets one clear line and is moved aside, the saved progress is
// untouched, nothing of it is applied, and the game goes on; a later journal is written again normally.
struct DamagedJournalCase {
    // The name becomes part of the test's name, so it must be unique and use only letters, digits
    // and underscores.
    const char* name;
    std::function<void(const fs::path& journal)> damage;
    const char* why; // In the log line.
};

void PrintTo(const DamagedJournalCase& c, std::ostream* os) { *os << c.name; }

class DamagedJournal : public ::testing::TestWithParam<DamagedJournalCase> { };

TEST_P(DamagedJournal, IsMovedAsideWithALineAndTheStoreOpensAsSaved)
{
    storetest::TempDir dir;
    {
        // The scope closes the store before the journal is damaged. While it stayed open, the
        // second Open would be refused as another copy of the game.
        auto opened = SqlitePreferenceStore::Open(dir.path);
        ASSERT_TRUE(opened.store) << opened.message;
        opened.store->SetInt("NextLevel", 4);
    }
    const fs::path journal = dir.path / SqlitePreferenceStore::kJournalName;
    GetParam().damage(journal);

    storetest::LogCapture log;
    // The fixed clock makes the name of the moved file predictable: 86400 seconds after the epoch
    // is 1970-01-02 00:00:00 UTC, hence the suffix 19700102T000000Z. The log capture starts before
    // this call so that it sees the line.
    auto opened = SqlitePreferenceStore::Open(dir.path, [] { return std::time_t(86400); });
    ASSERT_EQ(opened.status, SqlitePreferenceStore::OpenStatus::Ok) << opened.message;
    EXPECT_EQ(opened.store->GetInt("NextLevel"), 4);
    // Two of the damaged journals carry a NextLevel of 99, so the 4 above and this single key show
    // that neither was applied.
    EXPECT_EQ(opened.store->Keys(), std::vector<std::string> { "NextLevel" }) << "nothing of it is applied";
    const fs::path aside = dir.path / "prefs.sqlite.pending.damaged-19700102T000000Z";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(journal.string() + " was damaged (" + GetParam().why), std::string::npos)
        << log.lines[0];
    EXPECT_NE(log.lines[0].find("moved to " + aside.string()), std::string::npos) << log.lines[0];
    // symlink_status looks at the entry itself without following a link, so whatever kind of entry
    // was moved is what gets checked.
    EXPECT_TRUE(fs::exists(fs::symlink_status(aside)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(journal)));
    opened.store->SetInt("NextLevel", 5);
    // The store has to close first, as only then can the next Open take the file and show that 5
    // was saved.
    opened.store.reset();
    EXPECT_EQ(SqlitePreferenceStore::Open(dir.path).store->GetInt("NextLevel"), 5);
}

// CutShort has a valid first line and one whole change, a 9-byte key and the 2-byte number 99, but
// then just stops, so it gets past the check of the start. Opening a FIFO for reading normally
// blocks until a writer comes, so the kind of file must be known before it is read. The directory
// has something inside, so it could not be removed like an empty one, but it can still be renamed.
INSTANTIATE_TEST_SUITE_P(Table, DamagedJournal,
    ::testing::Values(
        //                 name             damage                                            why
        DamagedJournalCase { "Garbage", [](const fs::path& j) { storetest::WriteFile(j, "NextLevel=99\n"); },
            "it does not start as" },
        DamagedJournalCase {
            "Empty", [](const fs::path& j) { storetest::WriteFile(j, ""); }, "it does not start as" },
        DamagedJournalCase { "CutShort",
            [](const fs::path& j) { storetest::WriteFile(j, "letterloom-pending 1\ni 9 2\nNextLevel99\n"); },
            "it is cut short" },
        DamagedJournalCase {
            "AFifo", [](const fs::path& j) { ::mkfifo(j.c_str(), 0600); }, "it is not a regular file" },
        DamagedJournalCase { "ADirectory", [](const fs::path& j) { fs::create_directories(j / "inside"); },
            "it is not a regular file" }),
    [](const ::testing::TestParamInfo<DamagedJournalCase>& info) { return info.param.name; });

} // namespace
