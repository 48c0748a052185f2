// LogFile.h — the diagnostic log kept in the data directory, rotated so that it stays small.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// `letterloom.log` in the data directory, appended to across launches. When a line would take it past
// `maxBytes`, the file becomes `letterloom.log.1` (replacing the one before) and a fresh one begins, so
// the two together never hold much more than twice that (a line is at most Log::MaxLineBytes).
//
// Only the one running copy of the game may rotate: a second copy, started while the first runs and
// turned away, shares the file, and its rename would throw away the running copy's history. So the
// file is only appended to until AllowRotation() says that this copy holds the data directory; a line
// that would need a rotation before that is held back in memory (in order, with every line after it)
// and written once rotation is allowed, or never. Each line is flushed as it is written: a
// crash keeps everything up to it, and lines come a few a second at most, so a write per line costs a
// frame nothing. Holds only what the game logs, which never includes a key or a token.
class LogFile {
public:
    static constexpr std::uintmax_t DefaultMaxBytes = 1024 * 1024;
    static constexpr const char* FileName = "letterloom.log";

    // Opens the file (making the folder if needed) and marks the start of this run in it. Only a regular
    // file is written: anything else in its place (a FIFO, which would block start-up until a reader
    // came, a device, a folder) is refused. Returns null with `error` set (what failed and why, the
    // path escaped) when it cannot be opened; the game goes on without it.
    static std::unique_ptr<LogFile> Open(
        const std::filesystem::path& dir, std::string& error, std::uintmax_t maxBytes = DefaultMaxBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // One line and its newline. A write that fails (disk full) is dropped: a log never stops the game.
    void Write(std::string_view line);

    // This copy of the game holds the data directory (no other copy writes the file): from now on the
    // file rotates, and the lines held back for a rotation are written.
    void AllowRotation();

    const std::filesystem::path& Path() const { return path; }

private:
    LogFile(std::filesystem::path path, std::FILE* file, std::uintmax_t size, std::uintmax_t maxBytes);
    void Rotate();

    std::filesystem::path path;
    std::FILE* file;
    std::uintmax_t size;
    std::uintmax_t maxBytes;
    bool mayRotate = false;
    std::vector<std::string> held; // Waiting for AllowRotation, oldest first.
    std::uintmax_t heldBytes = 0;
};

} // namespace platform
