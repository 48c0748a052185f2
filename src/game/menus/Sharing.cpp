// Sharing.cpp — sharing the game through the Android share sheet, and the store-page link.
#include "game/core/AndroidBridge.h"
#include "game/core/Log.h"
#include "game/core/Platform.h"
#include "game/core/Settings.h"
#include "game/core/System.h"
#include "game/menus/GameMenu.h"

namespace {

using platform::JavaObject;

constexpr const char* ShareSubject = "Come Play";
constexpr const char* ChooserTitle = "Share Letterloom";

// False after one line naming the step whose Java call raised an error.
bool Failed(const char* step, const platform::JavaException& error)
{
    platform::Log::Warn("Share: " + std::string(step) + " failed (" + platform::EscapeControl(error.What())
        + "); sharing is off until the menu opens again");
    return false;
}

// Builds the send intent and starts it through a chooser, in the order the platform expects. The results
// of the intent's setters (the intent itself) are not used.
bool StartShareIntent(platform::AndroidBridge& android, const std::string& text)
{
    auto intentClass = android.FindClass("android.content.Intent");
    if (!intentClass)
        return Failed("finding android.content.Intent", intentClass.Error());
    auto intentObject = intentClass->New();
    if (!intentObject)
        return Failed("creating an Intent", intentObject.Error());
    auto action = intentClass->GetStaticString("ACTION_SEND");
    if (!action)
        return Failed("reading Intent.ACTION_SEND", action.Error());
    if (auto r = intentObject->CallObject("setAction", { *action }); !r)
        return Failed("Intent.setAction", r.Error());
    if (auto r = intentObject->CallObject("setType", { std::string("text/plain") }); !r)
        return Failed("Intent.setType", r.Error());
    auto subjectKey = intentClass->GetStaticString("EXTRA_SUBJECT");
    if (!subjectKey)
        return Failed("reading Intent.EXTRA_SUBJECT", subjectKey.Error());
    if (auto r = intentObject->CallObject("putExtra", { *subjectKey, std::string(ShareSubject) }); !r)
        return Failed("Intent.putExtra (subject)", r.Error());
    auto textKey = intentClass->GetStaticString("EXTRA_TEXT");
    if (!textKey)
        return Failed("reading Intent.EXTRA_TEXT", textKey.Error());
    if (auto r = intentObject->CallObject("putExtra", { *textKey, text }); !r)
        return Failed("Intent.putExtra (text)", r.Error());
    auto playerClass = android.FindClass(platform::HostPlayerClass);
    if (!playerClass)
        return Failed("finding the player class", playerClass.Error());
    auto currentActivity = playerClass->GetStaticObject("currentActivity");
    if (!currentActivity)
        return Failed("reading the current activity", currentActivity.Error());
    auto chooser
        = intentClass->CallStaticObject("createChooser", { *intentObject, std::string(ChooserTitle) });
    if (!chooser)
        return Failed("Intent.createChooser", chooser.Error());
    if (auto r = currentActivity->Call("startActivity", { *chooser }); !r)
        return Failed("startActivity", r.Error());
    return true;
}

} // namespace

std::string GameMenu::ShareMessage(std::string_view storePageLink)
{
    return "I am playing Letterloom! This game is awesome! You should try it! Install: \n \nAndroid: \n"
        + std::string(storePageLink);
}

void GameMenu::ShareText()
{
    if (isProcessing)
        return;
    isProcessing = true;
    PlayButtonSound();
    StartRoutine(ShareTextInAnroid());
}

platform::TimedRoutine GameMenu::ShareTextInAnroid()
{
    co_await platform::WaitSeconds(0.2);
    platform::AndroidBridge* android = platform::Current().android;
    if (android && android->IsAndroid()) {
        const platform::Settings* settings = platform::Current().settings;
        if (!StartShareIntent(*android, ShareMessage(settings ? settings->storePageLink : std::string())))
            co_return; // isProcessing stays set: the next menu starts free.
    }
    // The share sheet takes the focus while it is open; the share is over when the game has it back.
    co_await platform::WaitUntil([this] { return isFocus; });
    isProcessing = false;
}

void GameMenu::RateGame()
{
    const platform::Settings* settings = platform::Current().settings;
    if (auto* system = platform::Current().system)
        system->OpenUrl(settings ? settings->storePageLink : std::string());
}

void GameMenu::ShowSite()
{
    // Nothing yet: what a site control should open is not settled, so no control calls this.
}
