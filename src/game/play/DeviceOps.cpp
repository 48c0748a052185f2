// DeviceOps.cpp — the play screen's device operations: its toasts and its network watch.
#include "game/core/TimedRoutine.h"
#include "game/play/NewGameManager.h"
#include "game/services/DeviceServices.h"

// Posts toasts through the current activity, on Android only when asked through ShowCustomToast,
// and watches for the network until it is first reachable.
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

// Checks at once, then every half second. It ends after the first success, so isNetAvailable does
// not fall back if the network is lost later; CheckInternetConnection asks afresh.
platform::TimedRoutine NewGameManager::CheckNetConnection()
{
    while (!services::IsNetReachable())
        co_await platform::WaitSeconds(0.5);
    isNetAvailable = true;
    co_await platform::NextFrame();
}

bool NewGameManager::CheckInternetConnection() const { return services::IsNetReachable(); }
