// WebSystem.cpp — checked links into new tabs, and the end of the game in a page.
#include "backends/web/WebSystem.h"

#include "backends/web/PageCalls.h"
#include "game/core/Journal.h"
#include "game/core/Log.h"
#include "game/core/WebLink.h"

namespace web {

void WebSystem::OpenUrl(std::string_view url)
{
    std::string link(url);
    const auto fail = [&](const char* why) {
        platform::Log::Warn("Links: cannot open " + platform::EscapeControl(link) + " (" + why + ")");
        if (onFailure)
            onFailure(link);
    };
    if (!platform::IsWebLink(link))
        return fail("only http and https links without blanks or control characters are opened");
    if (platform::TheJournal().recording)
        platform::TheJournal().links.push_back(link);
    if (!OpenInNewTab(link))
        fail("the browser blocked the new tab");
}

void WebSystem::Quit()
{
    ended = true;
    if (onQuit)
        onQuit();
}

} // namespace web
