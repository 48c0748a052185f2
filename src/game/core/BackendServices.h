// BackendServices.h — the services a backend creates and the choices that shape them, as plain data that
// the backends and the stand-ins they share both fill and read.
#pragma once

#include <memory>
#include <string>

namespace platform {

class Audio;
class Network;
class AdService;
class AnalyticsService;
class AndroidBridge;
class System;
class Clock;
class AppObject;

// The services a backend creates besides the stores (which every backend shares). Each pointer stays
// valid until the backend's DestroyServices.
struct BackendServices {
    Audio* audio = nullptr;
    Network* network = nullptr;
    AdService* ads = nullptr;
    AnalyticsService* analytics = nullptr;
    AndroidBridge* android = nullptr;
    System* system = nullptr;
    Clock* clock = nullptr;
};

// The player's choices that shape the services.
struct ServiceOptions {
    std::string dataDir; // Where the analytics stand-in appends its lines.
    bool offline = false; // The network reads as not reachable (--offline).
    bool android = true; // The hosted Android runtime is present (off with --no-android).
};

// What runs the frames, as the services created beside it see it (the engine). Services that act every
// frame hand their application-wide objects to it, which owns them and runs them in the order added;
// a change of focus and a request to quit go to it too. Never outlived by the services.
class AppHost {
public:
    virtual AppObject* AddAppObject(std::unique_ptr<AppObject> object) = 0;
    virtual void FocusChanged(bool hasFocus) = 0;
    virtual void End() = 0;

protected:
    ~AppHost() = default;
};

} // namespace platform
