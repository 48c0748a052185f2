// HostedAndroid.h — the Android runtime on this machine: the few Java classes the game calls, hosted in-game.
#pragma once

#include "game/core/AndroidBridge.h"
#include "game/core/Behaviour.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Node;
}

namespace platform {

// A small model of the Java runtime as the game reaches it. Modelled classes: java.lang.String,
// java.lang.Runnable, android.content.Intent (actions, extras, createChooser), android.widget.Toast,
// android.app.Activity / android.content.Context and the host player class with its currentActivity.
// Unknown classes, methods, fields or argument types fail with the Java exception a device would raise.
//
// What a device would show is drawn as overlay nodes above the screen:
// - a toast is a short message (`toastMessage`) for 2 s (3.5 s when long) of unscaled time; toasts
//   queue and show one after the other, as on a phone;
// - starting a share intent (directly or through a chooser) opens `shareChooser` with
//   `copyShareTextButton` and `closeShareChooserButton`. Like the share sheet, it takes the focus
//   while it is open: onFocusChange(false) when it opens, onFocusChange(true) when it closes. Its copy
//   closes it and shows the toast "Copied".
// Built without Android (--no-android), IsAndroid() is false and every lookup fails.
class HostedAndroid final : public AndroidBridge, public AppObject {
public:
    explicit HostedAndroid(bool androidPresent = true);
    ~HostedAndroid() override;

    // AndroidBridge
    bool IsAndroid() const override { return androidPresent; }
    JavaResult<JavaClass> FindClass(std::string_view name) override;
    JavaResult<JavaObject> MakeRunnable(std::function<void()> run) override;

    // AppObject
    std::string_view TypeName() const override { return "HostedAndroid"; }
    void Start() override;
    void Update() override;
    double NextWake() const override; // A toast that ends, or one waiting to go up.

    // Set by the backend. `clipboard` receives the share text on "copy" (the desktop puts it on the
    // system clipboard; unset, the copy is only logged). `onFocusChange` must queue a focus event for the
    // frame loop (it is called inside the game's own calls, so it must not run the game's handlers).
    std::function<void(std::string_view text)> clipboard;
    std::function<void(bool hasFocus)> onFocusChange;
    // Set by a backend whose platform has a share sheet of its own (a browser's share API). Called with
    // each share the game starts (after it is journalled); true when the platform took it, and the game's
    // own chooser then stays closed. The platform calls OpenChooser later if its sheet fails.
    std::function<bool(const std::string& title, const std::string& subject, const std::string& text)>
        systemShare;

    // The share chooser, for the driver and tests.
    bool IsChooserOpen() const { return chooserOpen; }
    // Opens the game's own chooser for a share (a platform share sheet that failed falls back to it).
    void OpenChooser(const std::string& title, const std::string& text);
    void CopyShareText();
    void CloseChooser();
    // The toast on screen, if any.
    std::optional<std::string> CurrentToast() const;
    // A short message of the platform itself (for example a link that could not be opened). It shows
    // like a toast but is not one of the game's toasts, so it is not journalled as one.
    void ShowMessage(std::string text);

    // The toast that answers the chooser's copy.
    static constexpr std::string_view CopiedToast = "Copied";
    static constexpr double ShortToastSeconds = 2.0;
    static constexpr double LongToastSeconds = 3.5;
    // Toasts sit in the band of y 1080 to 1170 (reference pixels), above the banner's bottom 100,
    // unless a control of the open screen lies there. A text of more lines than one makes the pill
    // taller upwards, never onto the banner.
    static constexpr float ToastBandBottom = 110;
    static constexpr float ToastHeight = 90; // One line.
    static constexpr float ToastWidth = 660;
    static constexpr std::string_view PackageName = "com.letterloom.game";

private:
    struct Java; // The modelled classes and objects (HostedAndroid.cpp).

    // Calls from the modelled objects.
    void RunOnUiThread(JavaObject runnable);
    std::optional<JavaException> StartActivity(const JavaObject& intent);
    void ShowToast(std::string text, double seconds, bool journal);
    JavaObject Activity();

    void StartShare(std::string title, std::string type, std::string subject, std::string text);
    void BuildChooser(const std::string& title, const std::string& text);
    void Tick();
    float ToastBottom(const ui::Node& toast, float height) const;

    bool androidPresent;
    JavaObject activity;
    bool chooserOpen = false;
    std::string shareText;
    ui::Node* chooser = nullptr;

    struct Toast {
        std::string text;
        double seconds;
    };
    std::deque<Toast> toastQueue;
    ui::Node* toastNode = nullptr;
    std::optional<std::string> toastShowing;
    double toastEnds = 0;

    std::shared_ptr<char> lifeToken = std::make_shared<char>();
};

} // namespace platform
