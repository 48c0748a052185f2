// PageCalls.h — the few browser calls the web services make: tabs, the share sheet, the clipboard, the
// console.
#pragma once

#include <string>

namespace web {

// Opens an already checked http(s) link in a new tab that cannot reach back into the game's page. False
// when the browser refused (a pop-up blocker).
bool OpenInNewTab(const std::string& url);

// Hands a text to the browser's share sheet when it has one that takes it; false otherwise. The sheet
// answers later: `onFailed` runs on the main thread if it failed for another reason than the player
// closing it. Only one share is pending at a time; a newer one replaces the older's callback.
bool ShareWithBrowser(const std::string& title, const std::string& text, void (*onFailed)());

// Puts a text on the clipboard (the asynchronous clipboard, else a copy from a hidden text field).
void CopyToClipboard(const std::string& text);

// One line in the browser's console, as information.
void ConsoleLine(const std::string& line);

} // namespace web
