// ChildProcess.h — a program (the game) as a child process: commands go to its standard input, answers
// come back a line at a time, its standard error goes to a file; it can be killed at any moment and is
// always reaped. The one way the bench tool, the soak bot, the crash-durability test, the scenario runner
// and the unit tests that start the game run it; header-only, so each of them builds it in without
// another library to link.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

class ChildProcess {
public:
    struct Options {
        std::string binary;
        std::vector<std::string> args; // After the binary's own name.
        std::filesystem::path logFile; // Standard error; /dev/null when empty.
        bool keepError = false; // Standard error is this process's own (logFile is then unused).
        std::vector<std::string> env; // NAME=VALUE added to (or replacing in) this process's environment.
        std::string firstInput; // Written into the input before the child starts, so it reads it at once.
    };

    // Starts the child; Running() says whether that worked. Spawned without a copy of this process's
    // memory (posix_spawn), so the start costs the same from a small tool and from a big test binary.
    explicit ChildProcess(const Options& options);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills the child if it still runs, and reaps it.
    ~ChildProcess();

    bool Running() const { return pid > 0; }
    pid_t Pid() const { return pid; }
    Clock::time_point Started() const { return started; }
    // False once the child closed its output (it ended, or will not answer again).
    bool OutputOpen() const { return output >= 0; }

    // Writes all of `text`; false once the child no longer reads.
    bool Send(std::string_view text);

    // The next answer line, or none when the child closed its output or stayed silent until `deadline`.
    std::optional<std::string> ReadLine(Clock::time_point deadline);
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        return ReadLine(Clock::now() + timeout);
    }

    // Sends `signal` and reaps the child; returns its wait status.
    int Kill(int signal);
    // Sends `signal` and leaves the child running on to its end (a quit it handles: Finish reaps it).
    void Signal(int signal);

    // Ends the input and waits for the child to end by itself (killing it after `timeout`); the answers
    // it still printed are in `answers`. Returns the exit status, or 128 + the signal that ended it.
    int Finish(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // True when Finish had to kill the child at its timeout.
    bool TimedOut() const { return timedOut; }

    // Ends the child's input: a child that reads none (or all it needs) can run on to its end.
    void CloseInput();

    // A field of /proc/PID/status in kB (VmRSS, VmHWM, ...); -1 when the child is gone or has none.
    long StatusKilobytes(const char* field) const;

    std::vector<std::string> answers; // Filled by Finish().

private:
    static std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra);
    static std::vector<char*> Pointers(std::vector<std::string>& words);
    void Reap();

    pid_t pid = -1;
    int input = -1, output = -1, status = 0;
    bool timedOut = false;
    Clock::time_point started;
    std::string buffered;
};

// This process's environment with `extra` (NAME=VALUE) added, each replacing an entry of its name.
inline std::vector<std::string> ChildProcess::MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& x : extra)
            replaced = replaced || std::string_view(x).substr(0, x.find('=')) == name;
        if (!replaced)
            env.emplace_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

inline std::vector<char*> ChildProcess::Pointers(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (auto& w : words)
        pointers.push_back(w.data());
    pointers.push_back(nullptr);
    return pointers;
}

inline ChildProcess::ChildProcess(const Options& options)
{
    // A child that ends early closes its input: the write then fails, it does not kill us.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    input = in[1];
    output = out[0];
    std::string logPath = options.logFile.empty() ? "/dev/null" : options.logFile.string();
    int log
        = options.keepError ? -1 : ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    std::vector<std::string> args { options.binary };
    args.insert(args.end(), options.args.begin(), options.args.end());
    std::vector<char*> argv = Pointers(args);
    std::vector<std::string> env = MergedEnvironment(options.env);
    std::vector<char*> envp = Pointers(env);

    if (!options.firstInput.empty())
        Send(options.firstInput);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (log >= 0)
        posix_spawn_file_actions_adddup2(&actions, log, 2);
    // The child gets SIGPIPE's default back: ignoring it is this process's choice, not the child's.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    started = Clock::now();
    if (::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (log >= 0)
        ::close(log);
}

inline ChildProcess::~ChildProcess()
{
    if (pid > 0)
        Kill(SIGKILL);
    CloseInput();
    if (output >= 0)
        ::close(std::exchange(output, -1));
}

inline bool ChildProcess::Send(std::string_view text)
{
    for (std::size_t done = 0; done < text.size();) {
        if (input < 0)
            return false;
        ssize_t n = ::write(input, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

inline std::optional<std::string> ChildProcess::ReadLine(Clock::time_point deadline)
{
    for (;;) {
        if (auto eol = buffered.find('\n'); eol != std::string::npos) {
            std::string line = buffered.substr(0, eol);
            buffered.erase(0, eol + 1);
            return line;
        }
        if (output < 0)
            return std::nullopt;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0)
            return std::nullopt;
        pollfd ready { output, POLLIN, 0 };
        int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return std::nullopt;
        char chunk[1 << 16];
        ssize_t n = ::read(output, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(std::exchange(output, -1));
            continue; // What is buffered may still hold a whole line.
        }
        buffered.append(chunk, static_cast<std::size_t>(n));
    }
}

inline int ChildProcess::Kill(int signal)
{
    if (pid <= 0)
        return status;
    ::kill(pid, signal);
    Reap();
    return status;
}

inline void ChildProcess::Signal(int signal)
{
    if (pid > 0)
        ::kill(pid, signal);
}

inline int ChildProcess::Finish(std::chrono::milliseconds timeout)
{
    CloseInput();
    const auto deadline = Clock::now() + timeout;
    while (pid > 0) {
        if (Clock::now() >= deadline) {
            Kill(SIGKILL);
            timedOut = true;
            break;
        }
        if (auto line = ReadLine(deadline))
            answers.push_back(*line);
        else if (output < 0)
            Reap();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline void ChildProcess::CloseInput()
{
    if (input >= 0)
        ::close(std::exchange(input, -1));
}

inline long ChildProcess::StatusKilobytes(const char* field) const
{
    if (pid <= 0)
        return -1;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) {
            std::istringstream value(line.substr(prefix.size()));
            long kb = -1;
            value >> kb;
            return kb;
        }
    return -1;
}

inline void ChildProcess::Reap()
{
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    pid = -1;
}

} // namespace bench
