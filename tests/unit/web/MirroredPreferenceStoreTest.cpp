// MirroredPreferenceStoreTest.cpp — the page's store says why progress is not saved, its own files or the
// mirror.
#include "backends/web/MirroredPreferenceStore.h"

#include "backends/store/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

namespace {

using platform::SaveProblem;

// The page's side, as the store sees it through its two calls.
SaveProblem pageProblem = SaveProblem::None;
int retriesAsked = 0;
SaveProblem PageProblem() { return pageProblem; }
void RetryPage() { ++retriesAsked; }

TEST(MirroredPreferenceStore, ReportsTheFilesProblemFirstThenTheMirrors)
{
    struct Case {
        SaveProblem files, mirror, seen;
        bool retriesMirror;
    };
    const Case cases[] = {
        // files, mirror, what the game sees, whether a retry asks the page
        { SaveProblem::None, SaveProblem::None, SaveProblem::None, false },
        { SaveProblem::None, SaveProblem::DiskFull, SaveProblem::DiskFull, true }, // IndexedDB full.
        { SaveProblem::None, SaveProblem::CannotOpen, SaveProblem::CannotOpen, true }, // Unreadable at start.
        { SaveProblem::CannotOpen, SaveProblem::DiskFull, SaveProblem::CannotOpen, true },
        { SaveProblem::CannotOpen, SaveProblem::None, SaveProblem::CannotOpen, false },
    };
    for (const Case& c : cases) {
        platform::MemoryPreferenceStore files(c.files);
        web::MirroredPreferenceStore store(files, &PageProblem, &RetryPage);
        pageProblem = c.mirror;
        retriesAsked = 0;
        EXPECT_EQ(store.Problem(), c.seen);
        EXPECT_EQ(store.RetrySaving(), c.seen == SaveProblem::None);
        EXPECT_EQ(retriesAsked, c.retriesMirror ? 1 : 0);
        // Whatever the problem, the game plays on with what it set.
        store.SetInt("NextLevel", 4);
        store.SetString("LevelDet-1", "2/2|saw_was");
        EXPECT_EQ(files.GetInt("NextLevel"), 4);
        EXPECT_EQ(store.GetString("LevelDet-1"), "2/2|saw_was");
        store.DeleteKey("NextLevel");
        EXPECT_FALSE(store.HasKey("NextLevel"));
    }
    pageProblem = SaveProblem::None;
}

} // namespace
