// TempDirTest.cpp — scratch folders of tests running at the same time never meet.
#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

TEST(TempDir, TwoAtOnceAreDistinctAndEachIsRemovedWithItsFiles)
{
    std::filesystem::path first;
    {
        // The same prefix, as two processes running one test would use.
        testsupport::TempDir a("letterloom-net");
        testsupport::TempDir b("letterloom-net");
        ASSERT_FALSE(a.path.empty());
        ASSERT_FALSE(b.path.empty());
        EXPECT_NE(a.path, b.path);
        EXPECT_TRUE(std::filesystem::is_directory(a.path));
        EXPECT_TRUE(std::filesystem::is_empty(b.path));
        std::filesystem::create_directories(a.path / "net" / "eth0");
        std::ofstream(a.path / "route") << "x";
        EXPECT_TRUE(std::filesystem::is_empty(b.path)); // What one writes the other never sees.
        first = a.path;
    }
    EXPECT_FALSE(std::filesystem::exists(first));
}
