// FrontDoor.cpp — the running copy's door for a second copy's knock, over an abstract Unix socket.
#include "backends/desktop/FrontDoor.h"

#include "game/core/Log.h"
#include "game/core/MainThread.h"

#include <SDL2/SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace desktop {

namespace {
#ifndef __EMSCRIPTEN__
    constexpr char Knock[] = "front\n";
    constexpr char Welcome[] = "ok\n";
    constexpr int KnockReadMs = 500; // A caller that connects and says nothing is let go.

    // The same name for every spelling of the folder ("data/", "./data", a link to it).
    std::string DoorName(const std::string& dataDir)
    {
        std::error_code ec;
        // Resolves links and dots only as far as the folder exists, so a directory not created yet
        // still gets a name.
        std::string path
            = std::filesystem::weakly_canonical(std::filesystem::absolute(dataDir, ec), ec).string();
        // When resolving fails the raw spelling is hashed, and two copies then meet only if both
        // were given the same text.
        if (ec || path.empty())
            path = dataDir;
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a: stable across builds and runs.
        for (unsigned char c : path) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        char name[40];
        // 17 characters of prefix and 16 hex digits make 33 whatever the path's length, so the
        // name fits both this buffer and sun_path.
        std::snprintf(name, sizeof name, "letterloom-front-%016llx", static_cast<unsigned long long>(hash));
        return name;
    }

    // The abstract address (a leading NUL, no file) and its length.
    socklen_t Address(const std::string& dataDir, sockaddr_un& address)
    {
        std::memset(&address, 0, sizeof address);
        address.sun_family = AF_UNIX;
        std::string name = DoorName(dataDir);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        // An abstract name is delimited by this length, not by a NUL: on Linux 2 + 1 + 33 = 36.
        // Passing sizeof address would count the trailing zeros as part of the name.
        return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    }

    // Waits up to `ms` for `fd` to be readable.
    bool Readable(int fd, int ms)
    {
        // An interrupted wait starts again with the full `ms`. A peer that hung up also counts as
        // readable; the following recv then returns 0 and fails its length check.
        pollfd p { fd, POLLIN, 0 };
        int n;
        do
            n = poll(&p, 1, ms);
        while (n < 0 && errno == EINTR);
        return n > 0 && (p.revents & POLLIN);
    }

    // The kernel supplies the peer's credentials, so the caller cannot state them itself. A failed
    // query counts as another user.
    bool SameUser(int connection)
    {
        ucred peer {};
        socklen_t size = sizeof peer;
        return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
    }
#endif
}

#ifndef __EMSCRIPTEN__

FrontDoor::FrontDoor(SDL_Window* window, const std::string& dataDir, std::function<void()> knocked)
    : windowId(window ? SDL_GetWindowID(window) : 0)
    , onKnock(std::move(knocked))
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address;
    socklen_t length = Address(dataDir, address);
    // The steps run in order and stop at the first failure, a name already bound being one. pipe2
    // comes last, so a failure leaves no pipe to close, only `fd`.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0
        || pipe2(stopPipe, O_CLOEXEC) != 0) {
        platform::Log::Info(std::string("Window: a second copy cannot bring this one to the front (")
            + std::strerror(errno) + ")");
        if (fd >= 0)
            close(fd);
        stopPipe[0] = stopPipe[1] = -1;
        return;
    }
    listener = fd;
    // Started last, because the thread reads `listener` and `stopPipe` without a lock.
    thread = std::thread([this] { Listen(); });
}

FrontDoor::~FrontDoor()
{
    // Joinable only if the door opened. The byte wakes the poll in Listen, and the join comes
    // before the closes so that the thread never uses a closed descriptor.
    if (thread.joinable()) {
        char stop = 's';
        ssize_t written;
        do
            written = write(stopPipe[1], &stop, 1);
        while (written < 0 && errno == EINTR);
        thread.join();
    }
    for (int fd : { listener, stopPipe[0], stopPipe[1] })
        if (fd >= 0)
            close(fd);
}

void FrontDoor::Listen()
{
    for (;;) {
        pollfd waits[2] = { { listener, POLLIN, 0 }, { stopPipe[0], POLLIN, 0 } };
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Checked before the listener, so a waiting knock does not hold up the shutdown.
        if (waits[1].revents)
            return;
        if (!(waits[0].revents & POLLIN))
            continue;
        int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Answer(connection);
        close(connection);
    }
}

void FrontDoor::Answer(int connection)
{
    // The read limit also bounds how long a silent caller can keep the destructor waiting in its
    // join.
    if (!SameUser(connection) || !Readable(connection, KnockReadMs))
        return;
    char said[sizeof Knock] = {};
    ssize_t n = recv(connection, said, sizeof said - 1, 0);
    if (n != ssize_t(sizeof Knock - 1) || std::memcmp(said, Knock, sizeof Knock - 1) != 0)
        return;
    // Captures copies rather than `this`, since the work may run after the door is destroyed.
    platform::PostToMainThread([id = windowId, knocked = onKnock] {
        platform::Log::Info("Window: another copy of the game was started; this one comes to the front");
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED)
                SDL_RestoreWindow(window);
            SDL_RaiseWindow(window);
        }
        if (knocked)
            knocked();
    });
    // Says that the work is queued, not that the window is already raised. MSG_NOSIGNAL keeps a
    // caller that has gone from ending the game with SIGPIPE.
    send(connection, Welcome, sizeof Welcome - 1, MSG_NOSIGNAL);
}

bool KnockOnRunningCopy(const std::string& dataDir, int timeoutMs)
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address;
    socklen_t length = Address(dataDir, address);
    bool answered = false;
    // With nobody listening connect fails at once; `timeoutMs` limits only the wait for the reply.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0
        && send(fd, Knock, sizeof Knock - 1, MSG_NOSIGNAL) == ssize_t(sizeof Knock - 1)
        && Readable(fd, timeoutMs)) {
        char reply[sizeof Welcome] = {};
        answered = recv(fd, reply, sizeof reply - 1, 0) == ssize_t(sizeof Welcome - 1)
            && std::memcmp(reply, Welcome, sizeof Welcome - 1) == 0;
    }
    close(fd);
    return answered;
}

#else

FrontDoor::FrontDoor(SDL_Window*, const std::string&, std::function<void()> knocked)
    : onKnock(std::move(knocked))
{
    (void)windowId; // A browser tab has no such door; its page says it is open elsewhere.
    (void)stopPipe;
}
FrontDoor::~FrontDoor() = default;
void FrontDoor::Listen() { }
void FrontDoor::Answer(int) { }
bool KnockOnRunningCopy(const std::string&, int) { return false; }

#endif

} // namespace desktop
