// Platform.h — the services the backend hands the game, and loading screens by name.
#pragma once

#include <string>
#include <string_view>

namespace ui {
class Node;
}

namespace platform {

class PreferenceStore;
class ResourceStore;
class Audio;
class Network;
class AdService;
class AnalyticsService;
class AndroidBridge;
class System;
class Clock;
struct Settings;

// Screens are loaded by name ("MainMenu"); a load requested during a frame takes effect at the next one.
class Screens {
public:
    virtual ~Screens() = default;
    virtual void Load(std::string_view name) = 0;
    virtual std::string_view CurrentName() const = 0;
    // Root of the open screen, or null before the first screen.
    virtual ui::Node* Root() = 0;
    // Root of the application-wide overlays drawn above every screen (toasts, share sheet, full-screen ads).
    virtual ui::Node& OverlayRoot() = 0;
};

// The services of the running backend. Pointers are never null while the game runs; they are owned by
// the backend object and outlive every screen and application-wide object.
struct Services {
    PreferenceStore* prefs = nullptr;
    ResourceStore* resources = nullptr;
    Audio* audio = nullptr;
    Network* network = nullptr;
    AdService* ads = nullptr;
    AnalyticsService* analytics = nullptr;
    AndroidBridge* android = nullptr;
    System* system = nullptr;
    Clock* clock = nullptr;
    Screens* screens = nullptr;
    const Settings* settings = nullptr;
};

// The services in use. Installed by the app layer (or a test) before any game code runs.
Services& Current();
void Install(const Services& services);

} // namespace platform
