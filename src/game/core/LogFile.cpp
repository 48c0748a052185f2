// LogFile.cpp — appending, flushing and rotating the log file in the data directory.
#include "game/core/LogFile.h"

#include "game/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {
    // Close on exec, so a link opener the game starts does not hold the file; made as fopen makes it
    // (0666 less the umask). O_NONBLOCK: opening a FIFO for writing would otherwise wait for a reader,
    // for ever at start-up; whatever is not a regular file is refused before anything is written.
    // Null with `error` set when refused.
    std::FILE* OpenForAppend(const std::filesystem::path& path, std::uintmax_t& size, std::string& error)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd < 0) {
            // ENXIO: a FIFO that no one reads (or a device that is not there).
            error = EscapeControl(path.string()) + ": "
                + (errno == ENXIO ? std::string("it is not a regular file") : std::strerror(errno));
            return nullptr;
        }
        struct stat info { };
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            error = EscapeControl(path.string()) + ": it is not a regular file";
            return nullptr;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        std::FILE* file = ::fdopen(fd, "a");
        if (!file) {
            error = EscapeControl(path.string()) + ": " + std::strerror(errno);
            ::close(fd);
            return nullptr;
        }
        size = static_cast<std::uintmax_t>(info.st_size);
        return file;
    }

    std::string StartLine()
    {
        std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local {};
        char when[32] = "";
        if (localtime_r(&now, &local))
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
        return std::string("--- letterloom started ") + when + " ---";
    }
}

std::unique_ptr<LogFile> LogFile::Open(
    const std::filesystem::path& dir, std::string& error, std::uintmax_t maxBytes)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path path = dir / FileName;
    std::uintmax_t size = 0;
    std::FILE* file = OpenForAppend(path, size, error);
    if (!file)
        return nullptr;
    std::unique_ptr<LogFile> log(new LogFile(path, file, size, maxBytes));
    log->Write(StartLine());
    return log;
}

LogFile::LogFile(std::filesystem::path p, std::FILE* f, std::uintmax_t s, std::uintmax_t max)
    : path(std::move(p))
    , file(f)
    , size(s)
    , maxBytes(max)
{
}

LogFile::~LogFile()
{
    if (file)
        std::fclose(file);
}

void LogFile::Write(std::string_view line)
{
    const bool full = size > 0 && size + line.size() + 1 > maxBytes;
    if (!mayRotate && (full || !held.empty())) {
        // Bounded: start-up logs a few lines before it holds the lock, unless something floods it.
        if (heldBytes + line.size() <= maxBytes) {
            held.emplace_back(line);
            heldBytes += line.size();
        }
        return;
    }
    if (full)
        Rotate();
    if (!file)
        return;
    // One buffered write and one flush per line: a single system call.
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
    size += line.size() + 1;
}

void LogFile::AllowRotation()
{
    if (mayRotate)
        return;
    mayRotate = true;
    std::vector<std::string> lines = std::move(held);
    held.clear();
    heldBytes = 0;
    for (const std::string& line : lines)
        Write(line);
}

void LogFile::Rotate()
{
    std::fclose(file);
    std::error_code ec;
    std::filesystem::path old = path;
    old += ".1";
    std::filesystem::rename(path, old, ec);
    // If the rename failed the file is started afresh all the same, so it never grows past the size.
    file = std::fopen(path.c_str(), ec ? "we" : "ae");
    size = 0;
}

} // namespace platform
