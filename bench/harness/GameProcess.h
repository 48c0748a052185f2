// GameProcess.h — the game as a child process: commands go to its standard input, answers come back a
// line at a time, its log goes to a file; it can be killed at any moment and is always reaped.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

using Clock = std::chrono::steady_clock;

class GameProcess {
public:
    struct Options {
        std::string binary;
        std::vector<std::string> args; // After the binary's own name.
        std::filesystem::path logFile; // Standard error; /dev/null when empty.
        std::vector<std::string> env; // NAME=VALUE added to (or replacing in) this process's environment.
        std::string firstInput; // Written into the input before the game starts, so it reads it at once.
    };

    // Starts the game; Running() says whether that worked. Spawned without a copy of this process's
    // memory (posix_spawn), so the start costs the same from a small tool and from a big test binary.
    explicit GameProcess(const Options& options)
    {
        // A game that ends early closes its input: the write then fails, it does not kill us.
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
        int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

        std::vector<std::string> args { options.binary };
        args.insert(args.end(), options.args.begin(), options.args.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = MergedEnvironment(options.env);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        if (!options.firstInput.empty())
            Send(options.firstInput);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (log >= 0)
            posix_spawn_file_actions_adddup2(&actions, log, 2);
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
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;
    ~GameProcess()
    {
        if (pid > 0)
            Kill(SIGKILL);
        CloseInput();
        if (output >= 0)
            ::close(std::exchange(output, -1));
    }

    bool Running() const { return pid > 0; }
    pid_t Pid() const { return pid; }
    Clock::time_point Started() const { return started; }

    // Writes all of `commands`; false once the game no longer reads.
    bool Send(std::string_view commands)
    {
        for (std::size_t done = 0; done < commands.size();) {
            if (input < 0)
                return false;
            ssize_t n = ::write(input, commands.data() + done, commands.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The next answer line, or none when the game ended or stayed silent for `timeout`.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        const auto deadline = Clock::now() + timeout;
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
            char chunk[65536];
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

    // Sends `signal` and reaps the game; returns its wait status.
    int Kill(int signal)
    {
        if (pid <= 0)
            return status;
        ::kill(pid, signal);
        Reap();
        return status;
    }

    // Ends the input and waits for the game to end by itself (killing it after `timeout`); the answers
    // it still printed are in `answers`. Returns the exit status, or 128 + the signal that ended it.
    int Finish(std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        CloseInput();
        const auto deadline = Clock::now() + timeout;
        while (pid > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                Kill(SIGKILL);
                break;
            }
            if (auto line = ReadLine(left))
                answers.push_back(*line);
            else if (output < 0)
                Reap();
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Ends the game's input: a game that reads none (or all it needs) can run on to its end.
    void CloseInput()
    {
        if (input >= 0)
            ::close(std::exchange(input, -1));
    }

    std::vector<std::string> answers; // Filled by Finish().

private:
    static std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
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
    void Reap()
    {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        pid = -1;
    }

    pid_t pid = -1;
    int input = -1, output = -1, status = 0;
    Clock::time_point started;
    std::string buffered;
};

} // namespace bench
