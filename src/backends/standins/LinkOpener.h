// LinkOpener.h — opening http(s) links with the desktop's opener, or recording them when headless.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

// A link is opened only when it is an http or https link with a host and has no blank or control
// character. It is handed to the opener program as one argument of its own (never through a shell), and
// the opener is not waited for: when one ends, a reap is posted to the main thread (PostToMainThread,
// which wakes an idle frame loop), so it is collected and a failure reported at once, with no input.
// Finished openers are also reaped without blocking at the next Open, at ReapChildren and at
// destruction. A link that is refused, or whose opener cannot start or ends with a failure, is logged
// and reported to onFailure. Openers are made, used and destroyed on the main thread only; the first
// one started installs a SIGCHLD handler for the process (it only wakes a watcher thread).
class LinkOpener {
public:
    enum class Mode {
        Open, // Start the opener program.
        Record, // Headless: append the link to the journal's links instead.
    };
    explicit LinkOpener(Mode mode, std::string program = "xdg-open");
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // True when the link was accepted and its opener started (or, when recording, recorded).
    bool Open(std::string_view url);
    // Reaps openers that have ended, without waiting for the others.
    void ReapChildren();
    std::size_t RunningChildren() const { return children.size(); }

    // The game's one link check (platform::IsWebLink).
    static bool IsOpenable(std::string_view url);
    // The opener's argument list for a link: the program, then the link as one argument.
    static std::vector<std::string> Arguments(std::string_view program, std::string_view url);

    // Called with a link that could not be opened (the log has the link and why; the desktop shows
    // FailureMessage, the player's words, in a short message).
    std::function<void(const std::string& url)> onFailure;
    static constexpr const char* FailureMessage = "Sorry, the link could not be opened";

private:
    void Fail(const std::string& url, const std::string& why);

    struct Child {
        pid_t pid;
        std::string url;
    };
    Mode mode;
    std::string program;
    std::vector<Child> children;
};

} // namespace platform
