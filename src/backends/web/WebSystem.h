// WebSystem.h — links, ending the application and the background rule in a browser page.
#pragma once

#include "game/core/System.h"

#include <functional>
#include <string>

namespace web {

// Opens links in a new tab, only those that pass the game's one link check (platform::IsWebLink); a
// refused link, or one the browser's pop-up blocker stopped, is logged and reported to onFailure. A
// page cannot close its own tab, so Quit marks the application as ended and tells onQuit (the backend
// stops its loop and shows that the game has ended).
class WebSystem final : public platform::System {
public:
    void OpenUrl(std::string_view url) override;
    void Quit() override;
    bool HasEnded() const override { return ended; }
    void SetRunInBackground(bool run) override { runInBackground = run; }
    bool RunsInBackground() const override { return runInBackground; }

    std::function<void(const std::string& url)> onFailure;
    std::function<void()> onQuit;

private:
    bool ended = false;
    bool runInBackground = false;
};

} // namespace web
