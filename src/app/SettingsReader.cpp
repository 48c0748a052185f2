// SettingsReader.cpp — settings keys, their types and checks.
#include "app/SettingsReader.h"

#include "game/core/Json.h"
#include "game/core/Log.h"
#include "game/core/WebLink.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace app {

namespace {

    using Apply = std::function<bool(json::Value)>;

    struct Key {
        const char* name;
        Apply apply;
        const char* expected;
    };

    Apply Text(std::string& field)
    {
        return [&field](json::Value v) {
            auto s = v.AsString();
            if (!s)
                return false;
            field = std::string(*s);
            return true;
        };
    }

    // A link must be one the opener will open (the game's one check), or Rate and the developer page
    // would go dead instead of keeping the link they had.
    Apply Link(std::string& field)
    {
        return [&field](json::Value v) {
            auto s = v.AsString();
            if (!s || !platform::IsWebLink(*s))
                return false;
            field = std::string(*s);
            return true;
        };
    }

    Apply Number(double& field, double lo, double hi)
    {
        return [&field, lo, hi](json::Value v) {
            auto d = v.AsDouble();
            if (!d || *d < lo || *d > hi)
                return false;
            field = *d;
            return true;
        };
    }

    std::vector<Key> Keys(platform::Settings& s)
    {
        return {
            { "adUnits.banner.test", Text(s.banner.test), "a text" },
            { "adUnits.banner.production", Text(s.banner.production), "a text" },
            { "adUnits.interstitial.test", Text(s.interstitial.test), "a text" },
            { "adUnits.interstitial.production", Text(s.interstitial.production), "a text" },
            { "adUnits.rewarded.test", Text(s.rewarded.test), "a text" },
            { "adUnits.rewarded.production", Text(s.rewarded.production), "a text" },
            { "analyticsApiKey", Text(s.analyticsApiKey), "a text" },
            { "storePageLink", Link(s.storePageLink), "an http(s) link" },
            { "developerPageLink", Link(s.developerPageLink), "an http(s) link" },
            { "adSimulation.latencySeconds", Number(s.adSimulation.latencySeconds, 0, 3600),
                "a number of seconds from 0 to 3600" },
            { "adSimulation.fillRate", Number(s.adSimulation.fillRate, 0, 1), "a number from 0 to 1" },
            { "adSimulation.failShowRate", Number(s.adSimulation.failShowRate, 0, 1), "a number from 0 to 1" },
        };
    }

    void Walk(json::Value v, const std::string& prefix, std::vector<Key>& keys, std::string_view source)
    {
        for (std::size_t i = 0; i < v.Size(); ++i) {
            std::string name = prefix.empty() ? std::string(v.KeyAt(i)) : prefix + "." + std::string(v.KeyAt(i));
            json::Value m = v.ValueAt(i);
            Key* key = nullptr;
            bool isPrefix = false;
            for (auto& k : keys) {
                if (name == k.name)
                    key = &k;
                else if (std::string_view(k.name).starts_with(name + "."))
                    isPrefix = true;
            }
            // The source is a path and a key is the file's own text: both escaped, so that a control
            // character can neither break the line nor reach the player's terminal.
            if (key) {
                if (!key->apply(m))
                    platform::Log::Warn("Settings " + platform::EscapeControl(source) + ": '" + name
                        + "' must be " + key->expected + "; keeping the value it had");
            } else if (isPrefix && m.IsObject())
                Walk(m, name, keys, source);
            else
                platform::Log::Warn("Settings " + platform::EscapeControl(source) + ": unknown key '"
                    + platform::EscapeControl(name) + "' ignored");
        }
    }
}

bool ApplySettings(platform::Settings& settings, std::string_view text, std::string_view source)
{
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of the document.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    json::Document doc = json::Document::Parse(text);
    if (!doc.Ok() || !doc.Root().IsObject()) {
        platform::Log::Warn("Settings " + platform::EscapeControl(source) + ": not a settings document ("
            + (doc.Ok() ? std::string("the top level must be an object")
                        : platform::EscapeControl(doc.Error()))
            + "); none of it is used");
        return false;
    }
    auto keys = Keys(settings);
    Walk(doc.Root(), "", keys, source);
    return true;
}

bool ApplySettingsFile(platform::Settings& settings, const std::string& path, bool optional)
{
    // Only a regular file of a sane size is read: a device such as /dev/zero never ends, and opening a
    // FIFO for reading would wait for a writer and hang start-up (hence O_NONBLOCK, checked before any
    // read).
    auto refuse = [&path](const std::string& why) {
        platform::Log::Warn(
            "Settings " + platform::EscapeControl(path) + ": " + why + "; none of it is used");
        return false;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT && optional)
            return true;
        return refuse(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse("is not a regular file");
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return refuse(std::string("cannot be read (") + std::strerror(error) + ")");
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > MaxSettingsFileBytes) {
            ::close(fd);
            return refuse("is larger than " + std::to_string(MaxSettingsFileBytes / 1024) + " KiB");
        }
    }
    ::close(fd);
    return ApplySettings(settings, text, path);
}

} // namespace app
