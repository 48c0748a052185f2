// PreferenceStoreContractTest.cpp — what every preference store promises, checked on both stores.
#include "StoreTestSupport.h"
#include "backends/store/MemoryPreferenceStore.h"
#include "backends/store/SqlitePreferenceStore.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>

using platform::PreferenceStore;
using platform::SqlitePreferenceStore;

namespace {

// Reopen() closes the file store and opens it again, so each check also shows the value survived a
// restart; the memory store has nothing to reopen.
class PrefsContract : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { Reopen(); }

    void Reopen()
    {
        if (!GetParam()) {
            if (!store)
                store = std::make_unique<platform::MemoryPreferenceStore>();
            return;
        }
        store.reset();
        auto opened = SqlitePreferenceStore::Open(dir.path);
        ASSERT_EQ(opened.status, SqlitePreferenceStore::OpenStatus::Ok) << opened.message;
        store = std::move(opened.store);
    }

    storetest::TempDir dir;
    std::unique_ptr<PreferenceStore> store;
};

TEST_P(PrefsContract, ValueOfTheOtherTypeReadsAsAbsent)
{
    store->SetInt("Sound", 1);
    store->SetString("LevelDet-7", "2/5|ant_tan");
    Reopen();
    EXPECT_EQ(store->GetInt("Sound"), 1);
    EXPECT_EQ(store->GetString("Sound"), std::nullopt);
    EXPECT_EQ(store->GetString("LevelDet-7"), "2/5|ant_tan");
    EXPECT_EQ(store->GetInt("LevelDet-7"), std::nullopt);
    EXPECT_EQ(store->GetIntOr0("LevelDet-7"), 0);
    EXPECT_TRUE(store->HasKey("LevelDet-7"));

    // Rewriting with the other type replaces the value and its type.
    store->SetString("Sound", "1");
    Reopen();
    EXPECT_EQ(store->GetInt("Sound"), std::nullopt);
    EXPECT_EQ(store->GetString("Sound"), "1");
}

TEST_P(PrefsContract, EmptyTextIsAStoredValue)
{
    // A replayed level is recorded as empty text, and its key must exist afterwards.
    store->SetString("LevelDet-3", "");
    Reopen();
    EXPECT_TRUE(store->HasKey("LevelDet-3"));
    EXPECT_EQ(store->GetString("LevelDet-3"), std::string());
    EXPECT_EQ(store->GetInt("LevelDet-3"), std::nullopt);
}

TEST_P(PrefsContract, DeleteRemovesOnlyThatKey)
{
    store->SetInt("PlayCount", 4);
    store->SetInt("NextLevel", 9);
    store->DeleteKey("PlayCount");
    store->DeleteKey("NeverSet");
    Reopen();
    EXPECT_FALSE(store->HasKey("PlayCount"));
    EXPECT_EQ(store->GetInt("PlayCount"), std::nullopt);
    EXPECT_EQ(store->GetInt("NextLevel"), 9);
}

TEST_P(PrefsContract, KeysMatchExactlyAndCaseMatters)
{
    // Keys that a store building SQL from text, matching with LIKE or folding case would confuse.
    const char* keys[] = {
        "Sound",
        "sound",
        "SOUND",
        "Sound ",
        "x' OR '1'='1",
        "'; DROP TABLE prefs; --",
        "Level%",
        "Level_et-1",
        "LevelDet-1",
    };
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i)
        store->SetInt(keys[i], i + 100);
    Reopen();
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i)
        EXPECT_EQ(store->GetInt(keys[i]), i + 100) << keys[i];
    EXPECT_FALSE(store->HasKey("sOUND"));
    EXPECT_FALSE(store->HasKey("Level"));
    EXPECT_FALSE(store->HasKey(""));
}

TEST_P(PrefsContract, ExtremeValuesRoundTrip)
{
    const std::string awkward("a\0b|\xc3\xa9_\n'\"", 10); // An embedded zero byte, UTF-8, quotes.
    const std::string longText(100000, 'w');
    store->SetInt("Min", INT_MIN);
    store->SetInt("Max", INT_MAX);
    store->SetString("Awkward", awkward);
    store->SetString("Long", longText);
    store->SetString("", "empty key");
    Reopen();
    EXPECT_EQ(store->GetInt("Min"), INT_MIN);
    EXPECT_EQ(store->GetInt("Max"), INT_MAX);
    EXPECT_EQ(store->GetString("Awkward"), awkward);
    EXPECT_EQ(store->GetString("Long"), longText);
    EXPECT_EQ(store->GetString(""), "empty key");
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsContract, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Sqlite" : "Memory"; });

} // namespace
