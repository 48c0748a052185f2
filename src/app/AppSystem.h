// AppSystem.h — the System service: links, ending the application, the background rule.
#pragma once

#include "platform/System.h"

#include <functional>
#include <string>

namespace app {

class AppSystem final : public platform::System {
public:
    // Opens (or, headless, records) one link that has passed the checks of OpenUrl.
    std::function<void(const std::string& url)> openLink;

    void OpenUrl(std::string_view url) override;
    void Quit() override { ended = true; }
    bool HasEnded() const override { return ended; }
    void SetRunInBackground(bool run) override { runInBackground = run; }
    bool RunsInBackground() const override { return runInBackground; }

private:
    bool ended = false;
    bool runInBackground = false;
};

} // namespace app
