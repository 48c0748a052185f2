// DamagedCopy.cpp — choosing a free name and renaming without replacing.
#include "backends/store/DamagedCopy.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>

namespace platform {

namespace {
    // The main file comes last; see the header.
    constexpr std::array<std::string_view, 4> kSuffixes { "-wal", "-shm", "-journal", "" };

    std::string TimeStamp(std::time_t now)
    {
        std::tm utc {};
        gmtime_r(&now, &utc);
        char text[32];
        std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
        return text;
    }

    bool Exists(const std::string& path)
    {
        struct stat info;
        return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
    }

    // rename() that fails with EEXIST instead of replacing. Filesystems without RENAME_NOREPLACE fall back
    // to a check and a rename; the store's lock keeps other copies of the game out of that gap.
    int RenameNoReplace(const std::string& from, const std::string& to)
    {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        if (Exists(to))
            return EEXIST;
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
}

std::optional<DamagedCopy> MoveAsideDamaged(
    const std::filesystem::path& file, std::time_t now, std::string& error)
{
    const std::string source = file.string();
    const std::string stem = source + ".damaged-" + TimeStamp(now);
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string target = attempt == 1 ? stem : stem + "-" + std::to_string(attempt);
        bool taken = false;
        for (auto suffix : kSuffixes)
            taken = taken || Exists(target + std::string(suffix));
        if (taken)
            continue;

        bool raced = false;
        for (auto suffix : kSuffixes) {
            std::string from = source + std::string(suffix);
            if (!Exists(from))
                continue;
            int err = RenameNoReplace(from, target + std::string(suffix));
            if (err == EEXIST) {
                raced = true; // Appeared since the check: try the next name for what is left.
                break;
            }
            if (err != 0) {
                error = "cannot move " + from + " aside: " + std::strerror(err);
                return std::nullopt;
            }
        }
        if (!raced)
            return DamagedCopy { target };
    }
    error = "no free name to move " + source + " aside";
    return std::nullopt;
}

} // namespace platform
