// GameSession.cpp — spawning the headless game, the command/answer pipe, and reading /proc for it.
#include "GameSession.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace soak {

using Clock = std::chrono::steady_clock;

GameSession::GameSession(
    const std::string& binary, const std::vector<std::string>& args, const std::filesystem::path& logFile)
{
    // A game that dies closes its input: writing then fails instead of killing the bot.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return;
    }
    int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<std::string> words { binary, "--headless" };
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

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
    if (::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (log >= 0)
        ::close(log);
    input = in[1];
    output = out[0];
}

GameSession::~GameSession()
{
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        Reap();
    }
    if (input >= 0)
        ::close(input);
    if (output >= 0)
        ::close(output);
}

bool GameSession::Send(const std::string& text)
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

std::optional<std::string> GameSession::ReadLine(Clock::time_point deadline)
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
        if (left.count() <= 0)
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
            continue;
        }
        buffered.append(chunk, static_cast<std::size_t>(n));
    }
}

StepAnswer GameSession::Step(const std::vector<std::string>& commands, std::chrono::milliseconds timeout)
{
    StepAnswer answer;
    std::string text;
    for (const auto& c : commands)
        text += c + '\n';
    text += "dump\n";
    if (!Send(text))
        return answer;
    const auto deadline = Clock::now() + timeout;
    while (auto line = ReadLine(deadline)) {
        if (line->starts_with("{")) {
            answer.dump = std::move(*line);
            return answer;
        }
        answer.errors.push_back(std::move(*line));
    }
    answer.timedOut = output >= 0;
    return answer;
}

int GameSession::Finish(std::chrono::milliseconds timeout)
{
    Send("quit\n");
    if (input >= 0)
        ::close(std::exchange(input, -1));
    const auto deadline = Clock::now() + timeout;
    while (pid > 0) {
        if (ReadLine(deadline))
            continue; // Answers after quit are not expected; they are dropped.
        if (output < 0 || Clock::now() >= deadline) {
            if (output >= 0)
                ::kill(pid, SIGKILL);
            Reap();
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void GameSession::Reap()
{
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    pid = -1;
}

long GameSession::StatusKilobytes(const char* field) const
{
    if (pid <= 0)
        return -1;
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.starts_with(prefix)) {
            std::istringstream value(line.substr(prefix.size()));
            long kb = -1;
            value >> kb;
            return kb;
        }
    return -1;
}

} // namespace soak
