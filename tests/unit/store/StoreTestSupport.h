// StoreTestSupport.h — temporary data directories, captured log lines and helper processes for store tests.
#pragma once

#include "../TempDir.h"
#include "game/core/Log.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace storetest {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir : public testsupport::TempDir {
public:
    TempDir()
        : testsupport::TempDir("letterloom-store")
    {
    }
};

class LogCapture {
public:
    LogCapture()
        : id(platform::Log::AddSink([this](std::string_view line) { lines.emplace_back(line); }))
    {
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { platform::Log::RemoveSink(id); }

    std::vector<std::string> lines;

private:
    int id;
};

// A forked copy of the test that runs `body`, reports the character it returns through a pipe, and then
// waits to be killed. It is killed with SIGKILL at the latest when this object ends, so no helper outlives
// a failed test; it never returns into the test framework.
class Child {
public:
    template <class Body> explicit Child(Body body)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            char report = body();
            [[maybe_unused]] auto written = ::write(fds[1], &report, 1);
            for (;;)
                ::pause();
        }
        ::close(fds[1]);
        readFd = fds[0];
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        Kill();
        if (readFd >= 0)
            ::close(readFd);
    }

    // The child's report, or 0 when it died first.
    char WaitForReport()
    {
        char report = 0;
        return readFd >= 0 && ::read(readFd, &report, 1) == 1 ? report : 0;
    }

    // Returns the wait status.
    int Kill()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            pid = -1;
        }
        return status;
    }

private:
    pid_t pid = -1;
    int readFd = -1;
    int status = 0;
};

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every name in a directory, sorted, to show that nothing was created, moved or removed.
inline std::vector<std::string> Listing(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace storetest
