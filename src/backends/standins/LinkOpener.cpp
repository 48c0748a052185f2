// LinkOpener.cpp — link checks, spawning the opener without a shell, and reaping it as soon as it ends.
#include "backends/standins/LinkOpener.h"

#include "game/core/Journal.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"
#include "game/core/WebLink.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {
    // A child's end is a signal, and a signal belongs to the whole process, so the watch over it is
    // process-wide: the SIGCHLD handler only writes a byte to a pipe (all it may safely do); a thread
    // of its own reads the pipe and posts a reap to the main thread, which wakes an idle frame loop.
    // The openers are reaped there, on the main thread, as at any other time.
    int childPipe[2] = { -1, -1 };
    std::atomic<int> childrenRunning { 0 }; // Of every opener: no reap is posted when there are none.
    std::vector<LinkOpener*> liveOpeners; // Main thread only, as openers are.

    void OnChildEnded(int)
    {
        int saved = errno;
        char byte = 1;
        [[maybe_unused]] ssize_t ignored = ::write(childPipe[1], &byte, 1); // Full pipe: a reap is coming.
        errno = saved;
    }

    void ReapLiveOpeners()
    {
        std::vector<LinkOpener*> openers = liveOpeners;
        for (LinkOpener* opener : openers)
            // One may have ended while another's failure was reported.
            if (std::find(liveOpeners.begin(), liveOpeners.end(), opener) != liveOpeners.end())
                opener->ReapChildren();
    }

    void WatchChildren()
    {
        char bytes[64];
        for (;;) {
            ssize_t n = ::read(childPipe[0], bytes, sizeof bytes);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            // One read takes every byte written so far: ends close together bring one reap.
            if (childrenRunning > 0)
                PostToMainThread(ReapLiveOpeners);
        }
    }

    // Installs the handler and starts the watcher once per process. Without it (no pipe), finished
    // openers are still reaped at the next ReapChildren call.
    void WatchChildEnds()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            if (::pipe2(childPipe, O_CLOEXEC) != 0) {
                Log::Warn(std::string("Links: cannot watch for openers ending (") + std::strerror(errno)
                    + "); a failed link is reported at the next frame that runs");
                return;
            }
            ::fcntl(childPipe[1], F_SETFL, O_NONBLOCK);
            struct sigaction action { };
            action.sa_handler = OnChildEnded;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
            ::sigaction(SIGCHLD, &action, nullptr);
            std::thread(WatchChildren).detach(); // Blocked in read; it ends with the process.
        });
    }
}

LinkOpener::LinkOpener(Mode m, std::string p)
    : mode(m)
    , program(std::move(p))
{
    if (mode == Mode::Open)
        liveOpeners.push_back(this);
}

LinkOpener::~LinkOpener()
{
    ReapChildren();
    childrenRunning -= int(children.size()); // Still running: nobody waits for them any more.
    std::erase(liveOpeners, this);
}

bool LinkOpener::IsOpenable(std::string_view url) { return IsWebLink(url); }

std::vector<std::string> LinkOpener::Arguments(std::string_view prog, std::string_view url)
{
    return { std::string(prog), std::string(url) };
}

void LinkOpener::Fail(const std::string& url, const std::string& why)
{
    // The link and the opener's path are outside text (settings, the environment).
    Log::Warn("Links: cannot open " + EscapeControl(url) + " (" + EscapeControl(why) + ")");
    if (onFailure)
        onFailure(url);
}

bool LinkOpener::Open(std::string_view url)
{
    ReapChildren();
    std::string link(url);
    if (!IsOpenable(link)) {
        Fail(link, "only http and https links without blanks or control characters are opened");
        return false;
    }
    if (mode == Mode::Record) {
        if (TheJournal().recording)
            TheJournal().links.push_back(link);
        return true;
    }

    std::vector<std::string> args = Arguments(program, link);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The opener reads nothing and writes its chatter to our standard error, never to standard output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    pid_t pid = 0;
    WatchChildEnds();
    ++childrenRunning; // Before the child exists: one that ends at once must still be reaped.
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        --childrenRunning;
        Fail(link, program + " cannot be started: " + std::strerror(rc));
        return false;
    }
    children.push_back({ pid, link });
    return true;
}

void LinkOpener::ReapChildren()
{
    for (std::size_t i = 0; i < children.size();) {
        int status = 0;
        pid_t done = waitpid(children[i].pid, &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        Child child = children[i];
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
        --childrenRunning;
        if (done < 0)
            continue; // Already reaped by someone else: nothing more to learn.
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            continue;
        // posix_spawnp reports a missing program as exit status 127 on some C libraries.
        std::string why = WIFEXITED(status)
            ? program + " ended with status " + std::to_string(WEXITSTATUS(status))
            : program + " was stopped by a signal";
        Fail(child.url, why);
    }
}

} // namespace platform
