// LinkOpener.cpp — link checks, spawning the opener without a shell, and reaping it without blocking.
#include "platform/standins/LinkOpener.h"

#include "platform/Journal.h"
#include "platform/Log.h"
#include "platform/WebLink.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// Hands web links to an external opener program or, in record mode, to the journal. Open first
// collects finished children, then checks the link, and only then records it or spawns the
// program. The pid and link of a started child stay in children until ReapChildren sees it end, so
// a failure that shows up later can still name its link. Refusals, failed starts and bad exits all
// meet in Fail, which logs and then calls onFailure.
extern char** environ;

namespace platform {

LinkOpener::LinkOpener(Mode m, std::string p)
    : mode(m)
    , program(std::move(p))
{
}

LinkOpener::~LinkOpener() { ReapChildren(); }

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
        // The journal keeps the link only while it records; the link counts as opened either way.
        if (TheJournal().recording)
            TheJournal().links.push_back(link);
        return true;
    }

    std::vector<std::string> args = Arguments(program, link);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // argv points into the strings of args, so args must stay unchanged until the spawn call
    // returns. The null pointer marks the end of the list for the started program.
    argv.push_back(nullptr);

    // The opener reads nothing and writes its chatter to our standard error, never to standard output.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 2, 1);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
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
        // Zero means the child still runs, so the index moves on. Otherwise the entry is erased
        // and the next one slides into the same index.
        if (done == 0) {
            ++i;
            continue;
        }
        // Copied and erased before Fail, because onFailure may call Open, which reaps again and
        // changes children.
        Child child = children[i];
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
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
