// PageCalls.cpp — the browser calls of the web services, written in the page's own JavaScript.
#include "backends/web/PageCalls.h"

#include "game/core/MainThread.h"

#include <emscripten.h>

namespace {

void (*shareFailed)() = nullptr;

// The bodies below are JavaScript: the formatter must not space their operators.
// clang-format off

// An empty target first, then the link: the new tab's opener is cut before it loads anything, and the
// result still tells whether a blocker stopped the tab (a "noopener" open always answers null).
EM_JS(int, JsOpenInNewTab, (const char* url), {
    const tab = window.open("", "_blank");
    if (!tab)
        return 0;
    tab.opener = null;
    tab.location.href = UTF8ToString(url);
    return 1;
});

EM_JS(int, JsShare, (const char* title, const char* text), {
    const data = { title : UTF8ToString(title), text : UTF8ToString(text) };
    if (!navigator.share || (navigator.canShare && !navigator.canShare(data)))
        return 0;
    navigator.share(data).catch(function(error) {
        // The player closing the sheet is an answer, not a failure.
        if (!error || error.name != "AbortError")
            Module._LetterloomShareFailed();
    });
    return 1;
});

EM_JS(void, JsCopy, (const char* text), {
    const value = UTF8ToString(text);
    const byField = function() {
        const field = document.createElement("textarea");
        field.value = value;
        field.setAttribute("readonly", "");
        field.style.position = "fixed";
        field.style.opacity = "0";
        document.body.appendChild(field);
        field.select();
        try {
            document.execCommand("copy");
        } catch (e) {
        }
        field.remove();
    };
    if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(value).catch(byField);
    else
        byField();
});

EM_JS(void, JsConsoleLine, (const char* line), { console.info(UTF8ToString(line)); });
// clang-format on

} // namespace

// Called by the page when its share sheet failed; the game hears of it at the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void LetterloomShareFailed()
{
    if (auto* failed = shareFailed)
        platform::PostToMainThread([failed] { failed(); });
}

namespace web {

bool OpenInNewTab(const std::string& url) { return JsOpenInNewTab(url.c_str()) != 0; }

bool ShareWithBrowser(const std::string& title, const std::string& text, void (*onFailed)())
{
    shareFailed = onFailed;
    return JsShare(title.c_str(), text.c_str()) != 0;
}

void CopyToClipboard(const std::string& text) { JsCopy(text.c_str()); }

void ConsoleLine(const std::string& line) { JsConsoleLine(line.c_str()); }

} // namespace web
