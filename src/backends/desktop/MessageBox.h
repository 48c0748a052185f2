// MessageBox.h — a blocking error box for problems that stop the game before its window opens.
#pragma once

#include <string>

namespace desktop {

// Shows `text` under `title` in the desktop's own message box and waits for the player to close it.
// Without a display it fails harmlessly (false); the caller has already written the line to standard
// error, which is where the message always goes.
bool ShowErrorBox(const std::string& title, const std::string& text);

} // namespace desktop
