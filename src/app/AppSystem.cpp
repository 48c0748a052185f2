// AppSystem.cpp — only plain http(s) links leave the game.
#include "app/AppSystem.h"

#include "platform/Log.h"

namespace app {

void AppSystem::OpenUrl(std::string_view url)
{
    bool ok = url.starts_with("https://") || url.starts_with("http://");
    // Unsigned, since bytes from 0x80 up could otherwise compare as negative and be refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            ok = false;
    if (!ok) {
        platform::Log::Warn("System: refused to open a link that is not a plain http(s) address: "
            + platform::EscapeControl(url));
        return;
    }
    // With no handler set, an accepted link is dropped silently.
    if (openLink)
        openLink(std::string(url));
}

} // namespace app
