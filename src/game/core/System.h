// System.h — links, ending the application, and the background rule.
#pragma once

#include <string_view>

namespace platform {

class System {
public:
    virtual ~System() = default;
    // Opens an http(s) link with the system. Only links from the settings or packaged data are passed.
    virtual void OpenUrl(std::string_view url) = 0;
    // Ends the application after the current frame.
    virtual void Quit() = 0;
    virtual bool HasEnded() const = 0;
    // Whether the game keeps running while in the background (the game asks for false).
    virtual void SetRunInBackground(bool run) = 0;
    virtual bool RunsInBackground() const = 0;
};

} // namespace platform
