// DeviceServices.cpp — the device as the play screen asks it: Android, the toast and the network.
#include "game/services/DeviceServices.h"

#include "game/core/Log.h"
#include "game/core/Network.h"
#include "game/core/Platform.h"

namespace services {

namespace {

    // Reaches Android and the network through the services in platform::Current(), looked up
    // afresh in each function, with a null service read as "not there". A toast takes three steps:
    // CurrentActivity finds the activity, PostToast wraps the text and that activity in a runnable
    // for the UI thread, and ShowToast builds the toast there. Each bridge call yields a value or
    // a Java exception; the first failure is logged here and ends that step, so nothing is thrown
    // to the play screen.
    void LogJava(std::string_view what, const platform::JavaException& e)
    {
        platform::Log::Warn(
            "Android: " + std::string(what) + " failed (" + e.What() + "); no toast is shown");
    }

} // namespace

bool IsAndroid()
{
    auto* android = platform::Current().android;
    return android && android->IsAndroid();
}

bool IsNetReachable()
{
    auto* network = platform::Current().network;
    // Whatever kind of connection is reported counts, as long as it is not NotReachable.
    return network && network->GetReachability() != platform::Reachability::NotReachable;
}

platform::JavaObject CurrentActivity()
{
    auto* android = platform::Current().android;
    if (!android)
        return {};
    auto player = android->FindClass(platform::HostPlayerClass);
    if (!player) {
        LogJava("finding the player class", player.Error());
        return {};
    }
    auto activity = player->GetStaticObject("currentActivity");
    if (!activity) {
        LogJava("reading the current activity", activity.Error());
        return {};
    }
    return *activity;
}

void PostToast(const platform::JavaObject& activity, std::string text)
{
    auto* android = platform::Current().android;
    if (!android)
        return;
    // The runnable may run after this function has returned, so the closure owns its text and
    // activity; captured references would dangle.
    auto runnable = android->MakeRunnable([text = std::move(text), activity] { ShowToast(text, activity); });
    if (!runnable) {
        LogJava("making the toast runnable", runnable.Error());
        return;
    }
    // An error here means only that the hand-over failed. What goes wrong later inside ShowToast
    // is logged there.
    if (auto posted = activity.Call("runOnUiThread", { platform::JavaValue(*runnable) }); !posted)
        LogJava("runOnUiThread", posted.Error());
}

void ShowToast(const std::string& text, const platform::JavaObject& activity)
{
    auto* android = platform::Current().android;
    if (!android)
        return;
    auto context = activity.CallObject("getApplicationContext");
    if (!context)
        return LogJava("getApplicationContext", context.Error());
    auto toastClass = android->FindClass("android.widget.Toast");
    if (!toastClass)
        return LogJava("finding android.widget.Toast", toastClass.Error());
    auto javaText = android->NewObject("java.lang.String", { platform::JavaValue(text) });
    if (!javaText)
        return LogJava("making the toast text", javaText.Error());
    // The duration is read from the Toast class instead of being written here as a number.
    auto duration = toastClass->GetStaticInt("LENGTH_SHORT");
    if (!duration)
        return LogJava("reading LENGTH_SHORT", duration.Error());
    // makeText only builds the toast; nothing appears until show is called on the result.
    auto toast = toastClass->CallStaticObject("makeText",
        { platform::JavaValue(*context), platform::JavaValue(*javaText), platform::JavaValue(*duration) });
    if (!toast)
        return LogJava("makeText", toast.Error());
    if (auto shown = toast->Call("show"); !shown)
        LogJava("show", shown.Error());
}

} // namespace services
