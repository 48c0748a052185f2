// HostedAndroidTest.cpp — toasts through the UI-thread runnable, the share chooser and its focus, errors.
#include "backends/standins/HostedAndroid.h"

#include "../TestWorld.h"

using namespace platform;
using testworld::StandInWorld;

namespace {

// Both helpers go through the AndroidBridge interface and test each lookup before using its value,
// so a failing step comes back as false or as an exception class name that a test can compare.
class Android : public StandInWorld {
protected:
    // The play screen's toast, call by call: the runnable carries its own text and activity.
    static bool ShowToastOnUiThread(AndroidBridge& bridge, std::string text)
    {
        auto player = bridge.FindClass(HostPlayerClass);
        if (!player)
            return false;
        auto activity = player->GetStaticObject("currentActivity");
        if (!activity)
            return false;
        AndroidBridge* b = &bridge;
        // The runnable runs at a later frame, after this function has returned, so it holds its
        // own copies of the text and the activity. The bridge is held by pointer and must outlive
        // the queued runnable.
        auto runnable = bridge.MakeRunnable([b, text, activity = *activity] {
            auto context = activity.CallObject("getApplicationContext");
            auto toastClass = b->FindClass("android.widget.Toast");
            auto string = b->NewObject("java.lang.String", { text });
            // A failure in here has no caller to report to: the function has already returned, and
            // the only sign is that no toast reaches the journal.
            if (!context || !toastClass || !string)
                return;
            auto duration = toastClass->GetStaticInt("LENGTH_SHORT");
            if (!duration)
                return;
            auto toast = toastClass->CallStaticObject("makeText", { *context, *string, *duration });
            if (toast)
                (void)toast->Call("show");
        });
        if (!runnable)
            return false;
        // True means only that the runnable was accepted for the UI thread, not that a toast was
        // built. Tests must run a frame and then look at the journal.
        return activity->Call("runOnUiThread", { *runnable }).Ok();
    }

    // The main menu's share, call by call. Returns the first failure's exception class, or "".
    static std::string Share(AndroidBridge& bridge, const std::string& text)
    {
        auto intentClass = bridge.FindClass("android.content.Intent");
        if (!intentClass)
            return intentClass.Error().className;
        auto intent = intentClass->New();
        auto send = intentClass->GetStaticString("ACTION_SEND");
        auto subject = intentClass->GetStaticString("EXTRA_SUBJECT");
        auto extra = intentClass->GetStaticString("EXTRA_TEXT");
        // These lookups are checked together and answer "lookup", which cannot be mistaken for an
        // exception class name.
        if (!intent || !send || !subject || !extra)
            return "lookup";
        // The braced list is built before the loop starts, so all four calls are made even if the
        // first one fails. The loop then picks the earliest failure in list order.
        for (auto step :
            { intent->Call("setAction", { *send }), intent->Call("setType", { std::string("text/plain") }),
                intent->Call("putExtra", { *subject, std::string("Come Play") }),
                intent->Call("putExtra", { *extra, text }) })
            if (!step)
                return step.Error().className;
        auto activity = bridge.FindClass(HostPlayerClass)->GetStaticObject("currentActivity");
        auto chooser
            = intentClass->CallStaticObject("createChooser", { *intent, std::string("Share Letterloom") });
        if (!chooser)
            return chooser.Error().className;
        auto started = activity->Call("startActivity", { *chooser });
        return started ? "" : started.Error().className;
    }
};

} // namespace

TEST_F(Android, ToastsAreBuiltInTheirRunnableAndShowInTurn)
{
    HostedAndroid android;
    ASSERT_TRUE(ShowToastOnUiThread(android, "TEA: Word already found"));
    ASSERT_TRUE(ShowToastOnUiThread(android, "Kindly check your internet connection!"));
    EXPECT_TRUE(TheJournal().toasts.empty()); // The UI thread runs them at the next frame.
    // One frame runs both queued runnables, so both texts are journalled in posting order while
    // only the first is on screen.
    Frames(1, android);
    EXPECT_EQ(TheJournal().toasts,
        (std::vector<std::string> { "TEA: Word already found", "Kindly check your internet connection!" }));
    EXPECT_EQ(android.CurrentToast(), "TEA: Word already found");
    // An idle desktop loop wakes when the toast is due to go, and not before.
    EXPECT_NEAR(android.NextWake(), GameTime::UnscaledTime() + HostedAndroid::ShortToastSeconds, 1e-9);
    EXPECT_TRUE(Shown("toastMessage"));
    EXPECT_FALSE(Overlay("toastMessage")->image->raycastTarget); // The game goes on under a toast.

    // The second toast's time starts when it comes up, not when it was posted. These 120 frames
    // end the first toast and leave the second showing; had both been timed from posting, none
    // would be left here.
    Frames(2 * 60, android);
    EXPECT_EQ(android.CurrentToast(), "Kindly check your internet connection!");
    EXPECT_EQ(Overlay("toastText")->label->text, "Kindly check your internet connection!");
    Frames(2 * 60, android);
    EXPECT_EQ(android.CurrentToast(), std::nullopt);
    EXPECT_FALSE(Shown("toastMessage"));
    // With no toast left the wake time is negative, which cannot be taken for a moment on the game
    // clock.
    EXPECT_LT(android.NextWake(), 0);
}

TEST_F(Android, ShareOpensTheChooserWhichHoldsTheFocusUntilClosed)
{
    HostedAndroid android;
    std::vector<bool> focus;
    std::string copied;
    // Each change is appended rather than kept as a latest state, so the comparisons below also
    // catch a repeated or missing notice.
    android.onFocusChange = [&](bool on) { focus.push_back(on); };
    android.clipboard = [&](std::string_view text) { copied = text; };
    const std::string text
        = "I am playing Letterloom! Install: \n \nAndroid: \nhttps://store.example/letterloom";

    ASSERT_EQ(Share(android, text), "");
    ASSERT_EQ(TheJournal().shares.size(), 1u);
    // The type is written with its namespace because the fixture's Share function hides the plain
    // name here. This refers into the journal's own list, so it is read before the second share
    // below adds an entry.
    const platform::Share& share = TheJournal().shares[0];
    EXPECT_EQ(share.type, "text/plain");
    EXPECT_EQ(share.subject, "Come Play");
    EXPECT_EQ(share.text, text);
    EXPECT_EQ(share.title, "Share Letterloom");
    EXPECT_EQ(focus, std::vector<bool> { false });
    EXPECT_TRUE(android.IsChooserOpen());
    EXPECT_TRUE(Shown("shareChooser"));
    EXPECT_TRUE(Shown("copyShareTextButton"));

    RaiseTap(Overlay("closeShareChooserButton"));
    EXPECT_EQ(focus, (std::vector<bool> { false, true }));
    EXPECT_FALSE(android.IsChooserOpen());
    // A closed chooser is removed from the overlay, not just hidden, so looking it up gives null.
    EXPECT_EQ(Overlay("shareChooser"), nullptr);
    EXPECT_TRUE(copied.empty());

    EXPECT_EQ(android.CurrentToast(), std::nullopt); // Closing says nothing.

    ASSERT_EQ(Share(android, text), "");
    RaiseTap(Overlay("copyShareTextButton")); // Copying picks a target: the sheet closes too.
    EXPECT_EQ(copied, text);
    EXPECT_EQ(focus, (std::vector<bool> { false, true, false, true }));
    // ... and says that it copied, as a phone's sheet does.
    EXPECT_EQ(android.CurrentToast(), "Copied");
    // The whole list is compared, which also shows that the earlier close without copying
    // journalled no toast.
    EXPECT_EQ(TheJournal().toasts, std::vector<std::string> { "Copied" });
    EXPECT_TRUE(Shown("toastMessage"));
}

TEST_F(Android, APlatformShareSheetTakesTheShareOrLeavesItToTheChooser)
{
    HostedAndroid android;
    std::vector<bool> focus;
    android.onFocusChange = [&](bool on) { focus.push_back(on); };
    // The hook captures this flag by reference, so changing it later alters the answer of the hook
    // already installed.
    bool platformTakes = true;
    std::vector<std::string> offered; // title | subject | text, as the platform got them
    android.systemShare = [&](const std::string& title, const std::string& subject, const std::string& text) {
        offered.push_back(title + "|" + subject + "|" + text);
        return platformTakes;
    };

    ASSERT_EQ(Share(android, "Play https://store.example/x"), "");
    EXPECT_EQ(
        offered, std::vector<std::string> { "Share Letterloom|Come Play|Play https://store.example/x" });
    EXPECT_EQ(TheJournal().shares.size(), 1u); // Journalled whoever shows it.
    EXPECT_FALSE(android.IsChooserOpen());
    EXPECT_EQ(Overlay("shareChooser"), nullptr);
    // The game's focus callback belongs to its own chooser; when the platform takes the share, it
    // is not called.
    EXPECT_TRUE(focus.empty());

    // The platform's sheet failed later: the game's own chooser takes over, with its copy button.
    android.OpenChooser("Share Letterloom", "Play https://store.example/x");
    EXPECT_TRUE(Shown("copyShareTextButton"));
    EXPECT_EQ(focus, std::vector<bool> { false });
    // Closed here so that the open chooser found after the next share must be a new one.
    RaiseTap(Overlay("closeShareChooserButton"));

    platformTakes = false; // No share sheet in this browser.
    ASSERT_EQ(Share(android, "again"), "");
    // The platform is offered the second share before it declines. OpenChooser, called directly
    // above, made no offer, so the count is two and not three.
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_TRUE(android.IsChooserOpen());
    EXPECT_EQ(Overlay("shareChooserText")->label->text, "again");
}

TEST_F(Android, WithoutAndroidEveryCallFails)
{
    HostedAndroid android(false);
    EXPECT_FALSE(android.IsAndroid());
    EXPECT_FALSE(ShowToastOnUiThread(android, "never"));
    // This is the error of FindClass, the first call Share makes, so nothing after it is reached.
    EXPECT_EQ(Share(android, "never"), "java.lang.UnsupportedOperationException");
    EXPECT_FALSE(android.MakeRunnable([] {}).Ok());
    // A frame is run so that a runnable queued by mistake would have had its chance to write to
    // the journal.
    Frames(1, android);
    EXPECT_TRUE(TheJournal().toasts.empty());
    EXPECT_TRUE(TheJournal().shares.empty());
}

TEST_F(Android, BadCallsRaiseTheExceptionADeviceWould)
{
    HostedAndroid android;
    auto intentClass = android.FindClass("android.content.Intent");
    ASSERT_TRUE(intentClass);
    auto intent = intentClass->New();
    ASSERT_TRUE(intent);
    auto activity = android.FindClass(HostPlayerClass)->GetStaticObject("currentActivity");
    ASSERT_TRUE(activity);
    // This intent is well formed, so the startActivity case below fails for want of an activity to
    // handle it and not for a bad argument.
    auto viewIntent = intentClass->New({ std::string("android.intent.action.VIEW") });
    ASSERT_TRUE(viewIntent);

    struct Case {
        const char* what;
        // The calls are made while the array is being built, so every one has run before the first
        // result is checked.
        JavaResult<JavaValue> result;
        const char* exception;
    };
    Case cases[] = {
        { "unknown class", JavaResult<JavaValue>(android.FindClass("android.widget.Nothing").Error()),
            "java.lang.ClassNotFoundException" },
        { "unknown method", intent->Call("setColour", { 3 }), "java.lang.NoSuchMethodError" },
        { "wrong argument type", intent->Call("setType", { 3 }), "java.lang.NoSuchMethodError" },
        { "unknown static field", intentClass->GetStatic("ACTION_DANCE"), "java.lang.NoSuchFieldError" },
        { "null runnable", activity->Call("runOnUiThread", { JavaValue() }),
            "java.lang.NullPointerException" },
        { "call on null", JavaObject().Call("show"), "java.lang.NullPointerException" },
        { "no activity for the action", activity->Call("startActivity", { *viewIntent }),
            "android.content.ActivityNotFoundException" },
    };
    for (auto& c : cases) {
        // Error() is read only once the result is known to have failed; a call that succeeds ends
        // the test here, naming its case.
        ASSERT_FALSE(c.result.Ok()) << c.what;
        EXPECT_EQ(c.result.Error().className, c.exception) << c.what;
    }
    // A text read as a number is a class cast, not a crash.
    auto asInt = intentClass->GetStaticInt("ACTION_SEND");
    // Share reads the same field as a string, so the field exists and what fails is the
    // conversion, unlike the unknown field in the table.
    ASSERT_FALSE(asInt);
    EXPECT_EQ(asInt.Error().className, "java.lang.ClassCastException");
    EXPECT_FALSE(android.IsChooserOpen());
}
