// DamagedCopy.h — moves a damaged store file and its side files aside under a name that is still free.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct DamagedCopy {
    std::filesystem::path path; // Where the damaged main file now is; its side files carry the same suffixes.
};

// Moves `file` to `file.damaged-<UTC time>` (YYYYMMDDTHHMMSSZ), together with its "-wal", "-shm" and
// "-journal" files when present, which keep their suffixes after the new name. No existing file is ever
// replaced: when any of the four names is taken, "-2", "-3", ... is added to the time. The side files
// move first, so a log left behind can never be replayed into the fresh file that takes the old name.
// Returns nothing, with `error` set, when a move fails.
std::optional<DamagedCopy> MoveAsideDamaged(
    const std::filesystem::path& file, std::time_t now, std::string& error);

} // namespace platform
