// TempDir.h — a fresh scratch folder per test, never shared with another test or another test run.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// Made with mkdtemp, so its name is unique among every process on the machine: ctest runs each test
// in a process of its own, many at once, and two checkouts may run their suites at the same time.
// A fixed or seed-derived name would let one test delete or fill another's files. Removed with
// everything in it when the object ends; `path` is empty if the folder could not be made.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "letterloom-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }

    std::filesystem::path path;
};

} // namespace testsupport
