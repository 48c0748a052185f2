// DeviceServices.cpp — the toast through the Android bridge, the network watch, and the review prompt.
#include "services/DeviceServices.h"

#include "content/PrefKeys.h"
#include "platform/Log.h"
#include "platform/Network.h"
#include "platform/Platform.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"
#include "platform/System.h"
#include "play/NewGameManager.h"

#include <cstdint>

namespace services {

namespace {

    // The fixed ending fits only steps whose failure stops the toast. A caller elsewhere would log
    // a misleading warning.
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

// Having no network service counts as unreachable, so CheckNetConnection keeps polling in that
// case.
bool IsNetReachable()
{
    auto* network = platform::Current().network;
    return network && network->GetReachability() != platform::Reachability::NotReachable;
}

// Reads the activity from a static field of the host player class. Without Android, or when either
// lookup fails, the result is an empty object.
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
    // The runnable may run after this function has returned, so the lambda owns its text and its
    // own copy of the activity object. Capturing by reference would leave both dangling.
    auto runnable = android->MakeRunnable([text = std::move(text), activity] { ShowToast(text, activity); });
    if (!runnable) {
        LogJava("making the toast runnable", runnable.Error());
        return;
    }
    // This reports only a failure to post. Errors while the toast is being built are logged by
    // ShowToast when the runnable runs.
    if (auto posted = activity.Call("runOnUiThread", { platform::JavaValue(*runnable) }); !posted)
        LogJava("runOnUiThread", posted.Error());
}

// Runs on the UI thread through PostToast's runnable. Each Java step needs the result of the one
// before or feeds makeText, so the first failure is logged and ends the attempt.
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
    auto duration = toastClass->GetStaticInt("LENGTH_SHORT");
    if (!duration)
        return LogJava("reading LENGTH_SHORT", duration.Error());
    auto toast = toastClass->CallStaticObject("makeText",
        { platform::JavaValue(*context), platform::JavaValue(*javaText), platform::JavaValue(*duration) });
    if (!toast)
        return LogJava("makeText", toast.Error());
    // makeText only builds the toast; nothing appears until show is called.
    if (auto shown = toast->Call("show"); !shown)
        LogJava("show", shown.Error());
}

} // namespace services

void NewGameManager::ShowToastOnUiThread(const std::string& text)
{
    toastString = text;
    currentActivity = services::CurrentActivity();
    services::PostToast(currentActivity, text);
}

void NewGameManager::ShowCustomToast(const std::string& toastMessage)
{
    if (services::IsAndroid())
        ShowToastOnUiThread(toastMessage);
}

// Checks at once, then every half second with no time limit. The flag is only ever raised here, so
// a later loss of connection does not clear it.
platform::TimedRoutine NewGameManager::CheckNetConnection()
{
    while (!services::IsNetReachable())
        co_await platform::WaitSeconds(0.5);
    isNetAvailable = true;
    co_await platform::NextFrame();
}

bool NewGameManager::CheckInternetConnection() const { return services::IsNetReachable(); }

void NewGameManager::CheckForReview()
{
    if (moveOn != MoveOn::Continue)
        return; // Already moving on from this win.
    // Must come before the test below, which uses the new count: a stored 9 becomes 10 and asks
    // for a rating, a stored 10 becomes 11 and loads the next level.
    UpdatePlayCount();
    // Every tenth continuation asks for a rating first; without a prompt to show, play simply goes on.
    if (playCount % 10 != 0 || !rateUsPanel) {
        LoadNextLevel();
        return;
    }
    // RateGame and HideRateUsPanel act only in this state, and a repeated CheckForReview returns
    // early because it is no longer Continue.
    moveOn = MoveOn::RatePrompt;
    // isWellDonePanelActive stays set, so the Back key keeps still while the prompt is up.
    if (WellDonePanel)
        WellDonePanel->SetActive(false);
    rateUsPanel->SetActive(true);
    PlayButtonSound();
}

// A stored count replaces the one in memory. Without preferences the field alone keeps counting.
// At 2147483647 the next value is -2147483648, whose remainder by 10 is -8, so no prompt appears.
void NewGameManager::UpdatePlayCount()
{
    auto* prefs = Prefs();
    if (prefs) {
        if (prefs->HasKey(prefs::PlayCount))
            playCount = prefs->GetIntOr0(prefs::PlayCount);
        else {
            prefs->SetInt(prefs::PlayCount, 0);
            prefs->Save();
        }
    }
    // Wraps like a 32-bit counter instead of overflowing on a hand-set maximum.
    playCount = static_cast<int>(static_cast<std::uint32_t>(playCount) + 1u);
    if (prefs) {
        prefs->SetInt(prefs::PlayCount, playCount);
        prefs->Save();
    }
}

void NewGameManager::RateGame()
{
    if (moveOn != MoveOn::RatePrompt)
        return; // The prompt has been answered already.
    // Leaving RatePrompt before the routine starts makes a second tap, or a tap on hide, return
    // early during its half-second of waits.
    moveOn = MoveOn::Rating;
    PlayButtonSound();
    StartRoutine(DelayedRateUs());
}

platform::TimedRoutine NewGameManager::DelayedRateUs()
{
    co_await platform::WaitSeconds(0.3);
    const auto* settings = platform::Current().settings;
    // If the system or settings service is absent, only the store page is skipped; the routine
    // still closes the prompt and moves on.
    if (auto* system = platform::Current().system; system && settings)
        system->OpenUrl(settings->storePageLink);
    co_await platform::WaitSeconds(0.2);
    LeaveRatePrompt();
}

void NewGameManager::HideRateUsPanel()
{
    if (moveOn != MoveOn::RatePrompt)
        return; // Rated already (its routine moves on) or the prompt is not up.
    LeaveRatePrompt();
}

// Shared ending for both answers to the prompt. It does not check moveOn itself, so callers must
// do that first.
void NewGameManager::LeaveRatePrompt()
{
    PlayButtonSound();
    if (rateUsPanel)
        rateUsPanel->SetActive(false);
    LoadNextLevel();
}
