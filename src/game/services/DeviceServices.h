// DeviceServices.h — what the play screen asks of the device: Android, the toast and the network.
#pragma once

#include "game/core/AndroidBridge.h"

#include <string>

namespace services {

// Whether the game runs on Android (false while no Android bridge is installed).
bool IsAndroid();
// Whether the network is reachable now (false while no network service is installed).
bool IsNetReachable();

// The activity the game runs in (the host player class's "currentActivity"); a null reference, with one
// log line, when the bridge cannot give it.
platform::JavaObject CurrentActivity();
// Asks the activity to run ShowToast with this text on the Android UI thread. The runnable carries its
// own copy of the text and the activity, so a later request does not change what it shows.
void PostToast(const platform::JavaObject& activity, std::string text);
// Builds and shows a short toast; runs on the Android UI thread. A Java failure is logged and dropped.
void ShowToast(const std::string& text, const platform::JavaObject& activity);

} // namespace services
