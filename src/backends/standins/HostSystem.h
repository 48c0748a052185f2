// HostSystem.h — links, ending the application and the background rule, for both backends.
#pragma once

#include "backends/standins/LinkOpener.h"
#include "game/core/System.h"

#include <functional>

namespace platform {

// Opens links through a LinkOpener (opened on the desktop, recorded when headless). Quit only marks the
// application as ended and tells `onQuit` (the frame loop ends after the current frame).
class HostSystem final : public System {
public:
    explicit HostSystem(LinkOpener::Mode mode);

    void OpenUrl(std::string_view url) override { links.Open(url); }
    void Quit() override;
    bool HasEnded() const override { return ended; }
    void SetRunInBackground(bool run) override { runInBackground = run; }
    bool RunsInBackground() const override { return runInBackground; }

    LinkOpener& Links() { return links; }
    std::function<void()> onQuit;

private:
    LinkOpener links;
    bool ended = false;
    bool runInBackground = false;
};

} // namespace platform
