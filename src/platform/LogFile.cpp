// LogFile.cpp — appending, flushing and rotating the log file in the data directory.
#include "platform/LogFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

namespace platform {

namespace {
    // "ae": append, and close on exec, so a link opener the game starts does not hold the file.
    std::FILE* OpenForAppend(const std::filesystem::path& path) { return std::fopen(path.c_str(), "ae"); }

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
    std::FILE* file = OpenForAppend(path);
    if (!file) {
        error = path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::unique_ptr<LogFile> log(new LogFile(path, file, ec ? 0 : size, maxBytes));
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
    if (size > 0 && size + line.size() + 1 > maxBytes)
        Rotate();
    if (!file)
        return;
    // One buffered write and one flush per line: a single system call.
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
    size += line.size() + 1;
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
