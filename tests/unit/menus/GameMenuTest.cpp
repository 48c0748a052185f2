// GameMenuTest.cpp — the main menu in-process: the share intent's calls, analytics start-up, the layout's
// bindings, and the page guards a player cannot reach with a tap.
#include "../CaseNames.h"
#include "../TestWorld.h"
#include "engine/LayoutLoader.h"
#include "game/core/AnalyticsService.h"
#include "game/core/AndroidBridge.h"
#include "game/core/ResourceStore.h"
#include "game/menus/GameBlock.h"

#include <map>

namespace {

using platform::JavaArgs;
using platform::JavaException;
using platform::JavaObject;
using platform::JavaResult;
using platform::JavaValue;
using testworld::MenuWorld;

// A Java runtime that records every call the share makes and can raise an error at one of them.
struct ShareCalls {
    std::vector<std::string> calls;
    std::string failAt; // The call that raises an error ("" for none).
    // Records the call before comparing it, so a failing call is the last entry in the list. No
    // call is an empty string, so an empty failAt lets them all through.
    bool Fails(const std::string& call)
    {
        calls.push_back(call);
        return call == failAt;
    }
    static JavaException Error() { return { "java.lang.IllegalStateException", "test" }; }
};

// A value that is not a string becomes "?", so a wrong type shows up as a mismatch in the call
// list and not as an exception.
std::string Text(const JavaValue& v)
{
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "?";
}

// Must be owned by a shared_ptr, as MakeObject does, because Call hands out shared_from_this. It
// keeps only a reference to the call list, which has to outlive it.
class FakeObject final : public platform::JavaInstance, public std::enable_shared_from_this<FakeObject> {
public:
    FakeObject(ShareCalls& c, std::string cls)
        : calls(c)
        , cls(std::move(cls))
    {
    }
    std::string ClassName() const override { return cls; }
    // Writes the call as the method followed by its arguments, an object argument by its class
    // name: "startActivity android.content.Intent".
    JavaResult<JavaValue> Call(std::string_view method, const JavaArgs& args) override
    {
        std::string call(method);
        for (auto& a : args)
            call.append(" ").append(
                std::holds_alternative<JavaObject>(a) ? std::get<JavaObject>(a).ClassName() : Text(a));
        if (calls.Fails(call))
            return ShareCalls::Error();
        // startActivity has no result, so it answers an empty value.
        if (method == "startActivity")
            return JavaValue();
        return JavaValue(JavaObject(shared_from_this())); // The setters answer the intent itself.
    }
    ShareCalls& calls;
    std::string cls;
};

JavaObject MakeObject(ShareCalls& calls, const std::string& cls)
{
    return JavaObject(std::make_shared<FakeObject>(calls, cls));
}

class FakeClass final : public platform::JavaClassInstance {
public:
    FakeClass(ShareCalls& c, std::string n)
        : calls(c)
        , name(std::move(n))
    {
    }
    std::string Name() const override { return name; }
    JavaResult<JavaObject> New(const JavaArgs&) override
    {
        if (calls.Fails("new " + name))
            return ShareCalls::Error();
        return MakeObject(calls, name);
    }
    // The activity is an object; any other field answers its own name with a prefix. ACTION_SEND
    // thus turns up again in the next entry, "setAction android.intent.ACTION_SEND", which shows
    // that the value was passed on.
    JavaResult<JavaValue> GetStatic(std::string_view field) override
    {
        if (calls.Fails("static " + std::string(field)))
            return ShareCalls::Error();
        if (field == "currentActivity")
            return JavaValue(MakeObject(calls, "android.app.Activity"));
        return JavaValue(std::string("android.intent.") + std::string(field));
    }
    // Expects an object and then a text, as createChooser takes them; with a missing argument or
    // another type first, it throws. The answer is a new intent, not the one passed in.
    JavaResult<JavaValue> CallStatic(std::string_view method, const JavaArgs& args) override
    {
        std::string call = std::string(method) + " " + std::get<JavaObject>(args.at(0)).ClassName() + " "
            + Text(args.at(1));
        if (calls.Fails(call))
            return ShareCalls::Error();
        return JavaValue(MakeObject(calls, "android.content.Intent"));
    }
    ShareCalls& calls;
    std::string name;
};

class FakeAndroid final : public platform::AndroidBridge {
public:
    bool IsAndroid() const override { return true; }
    JavaResult<platform::JavaClass> FindClass(std::string_view name) override
    {
        if (calls.Fails("class " + std::string(name)))
            return ShareCalls::Error();
        return platform::JavaClass(std::make_shared<FakeClass>(calls, std::string(name)));
    }
    // Fails without an entry in the call list, unlike the calls above.
    JavaResult<JavaObject> MakeRunnable(std::function<void()>) override { return ShareCalls::Error(); }
    ShareCalls calls;
};

const std::string ShareText
    = "I am playing Letterloom! This game is awesome! You should try it! Install: \n \n"
      "Android: \nhttps://store.letterloom.example/apps/letterloom";

// The whole share, call by call. The failure tests use an index into this list as their step, so
// their range of 0 to 12 has to change along with its length.
const std::vector<std::string> ShareOrder = {
    "class android.content.Intent",
    "new android.content.Intent",
    "static ACTION_SEND",
    "setAction android.intent.ACTION_SEND",
    "setType text/plain",
    "static EXTRA_SUBJECT",
    "putExtra android.intent.EXTRA_SUBJECT Come Play",
    "static EXTRA_TEXT",
    "putExtra android.intent.EXTRA_TEXT " + ShareText,
    "class com.letterloom.host.GamePlayer",
    "static currentActivity",
    "createChooser android.content.Intent Share Letterloom",
    "startActivity android.content.Intent",
};

class MenuShare : public MenuWorld {
protected:
    // The bridge replaces the base fixture's after its set-up and before a test opens the menu.
    void SetUp() override
    {
        MenuWorld::SetUp();
        services.android = &android;
    }
    FakeAndroid android;
};

// At 60 frames a second 0.2 s is 12 frames: after 11 nothing has been called, and the twelfth
// makes every call at once.
TEST_F(MenuShare, BuildsAndStartsTheIntentInOrderThenWaitsForTheFocus)
{
    OpenMenu();
    Menu().OnApplicationFocus(false); // As if the share sheet had taken it already.
    TapOperation("ShareText");
    Frames(11);
    EXPECT_TRUE(android.calls.calls.empty()) << "the intent is made 0.2 s after the press";
    Frame();
    EXPECT_EQ(android.calls.calls, ShareOrder);
    // Half a second without the focus must not end the share; only its return does.
    Frames(30);
    EXPECT_TRUE(Menu().isProcessing) << "the share lasts until the game has the focus back";
    Menu().OnApplicationFocus(true);
    Frame();
    EXPECT_FALSE(Menu().isProcessing);
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second Test base
// beside the one MenuShare already has.
class MenuShareFailure : public MenuShare, public ::testing::WithParamInterface<std::size_t> { };

// Runs once for each entry of ShareOrder, with the error raised at that entry.
TEST_P(MenuShareFailure, AnErrorEndsTheShareAtItsStepAndKeepsSharingOff)
{
    const std::size_t step = GetParam();
    android.calls.failAt = ShareOrder[step];
    OpenMenu();
    TapOperation("ShareText");
    Frames(40);
    // The failing call was recorded too, hence one past the step: an error at step 2 leaves three
    // calls.
    std::vector<std::string> upToTheError(ShareOrder.begin(), ShareOrder.begin() + long(step) + 1);
    EXPECT_EQ(android.calls.calls, upToTheError);
    EXPECT_TRUE(Menu().isProcessing) << "sharing stays off until the menu opens again";
    EXPECT_TRUE(Logged("Share: ")) << ShareOrder[step];
    audio.sounds.clear();
    TapOperation("ShareText");
    // Longer than the 12 frames a share waits before its first call, so a second share would have
    // shown up in the call list.
    Frames(20);
    EXPECT_TRUE(audio.sounds.empty()) << "a second press does nothing, not even a click";
    EXPECT_EQ(android.calls.calls.size(), step + 1);

    engine.Load("MainMenu");
    Frames(2);
    EXPECT_FALSE(Menu().isProcessing) << "the next menu starts free";
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, MenuShareFailure, ::testing::Range<std::size_t>(0, 13), [](const auto& info) {
        // A step's first two words name it: the share text that follows is long and may change.
        const std::string& call = ShareOrder[info.param];
        // Cuts at the second space. A call of two words has none, so find gives npos and the whole
        // call is kept. These shortened names still differ, as GoogleTest requires: the two
        // putExtra calls part at their second word.
        return testsupport::CaseName(call.substr(0, call.find(' ', call.find(' ') + 1)));
    });

// An analytics service that only records what the menu asks of it.
class FakeAnalytics final : public platform::AnalyticsService {
public:
    AnalyticsService& WithCrashReporting(bool on) override { return Note("crash " + std::to_string(on)); }
    AnalyticsService& WithLogEnabled(bool on) override { return Note("log " + std::to_string(on)); }
    AnalyticsService& WithLogLevel(platform::AnalyticsLogLevel level) override
    {
        return Note("level " + std::to_string(int(level)));
    }
    AnalyticsService& WithMessagingEnabled(bool on) override
    {
        return Note("messaging " + std::to_string(on));
    }
    bool Start(std::string_view apiKey) override
    {
        Note("start " + std::string(apiKey));
        return true;
    }
    bool IsStarted() const override { return true; }
    void SetMessagingListener(std::unique_ptr<platform::MessagingListener> l) override
    {
        // The listener is tested before the next line moves it away, after which it would read as
        // null.
        Note(l ? "listener" : "no listener");
        listener = std::move(l);
    }
    // Events leave no entry, so the call list holds the start-up calls alone.
    void LogEvent(std::string_view, const Parameters&) override { }
    // Returns the service itself, which lets the With... calls be chained as on a real one.
    AnalyticsService& Note(std::string call)
    {
        calls.push_back(std::move(call));
        return *this;
    }
    std::vector<std::string> calls;
    std::unique_ptr<platform::MessagingListener> listener;
};

TEST_F(MenuWorld, AnalyticsStartsOnEveryVisitWithItsOptionsInOrder)
{
    FakeAnalytics analytics;
    services.analytics = &analytics;
    OpenMenu();
    const std::vector<std::string> once
        = { "crash 1", "log 1", "level 2", "messaging 1", "start TESTKEY0123456789ABC", "listener" };
    EXPECT_EQ(analytics.calls, once);
    engine.Load("MainMenu");
    Frames(2);
    // Has to stop the test on a wrong size, because std::equal below reads a full second set from
    // the list.
    ASSERT_EQ(analytics.calls.size(), 2 * once.size());
    EXPECT_TRUE(std::equal(once.begin(), once.end(), analytics.calls.begin() + long(once.size())));
    // The key is handed to the service but must not appear in any log line.
    for (auto& line : log)
        EXPECT_EQ(line.find("TESTKEY0123456789ABC"), std::string::npos) << line;
    // The analytics object is local to this test, so the engine is shut down before it goes out of
    // scope.
    engine.Shutdown();
}

// 40 levels at 20 a page fill exactly two pages, and level 40 opens the second. Next is called
// directly there and must change neither the page nor the sounds; after Prev it must work again.
TEST_F(MenuWorld, NextNeverOpensAPageAfterTheLastWhenTheCountIsAMultipleOf20)
{
    prefs.SetInt("NextLevel", 40);
    OpenMenu("levels40");
    TapOperation("LoadLevel");
    Frame();
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->pageNumber, 2);
    audio.sounds.clear();
    Page()->Next();
    EXPECT_EQ(Page()->pageNumber, 2);
    EXPECT_TRUE(audio.sounds.empty());
    Page()->Prev();
    EXPECT_EQ(Page()->pageNumber, 1);
    Page()->Next();
    EXPECT_EQ(Page()->pageNumber, 2);
}

// Level 25 is on page 2, and one Next leads to page 3 with levels 41 to 45. Five children mean
// that no cards of page 2 were left among them.
TEST_F(MenuWorld, ATapBeforeThePagesFirstFrameKeepsOnePageShown)
{
    prefs.SetInt("NextLevel", 25);
    OpenMenu("levels45");
    TapOperation("LoadLevel");
    TapOperation("Next"); // In the frame whose controllers step runs the page's first frame.
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->pageNumber, 3);
    EXPECT_EQ(Page()->btnContent->ChildCount(), 5u);
}

// Every control of the shipped menu layouts calls an operation its controllers bind, and the layouts
// read without a problem.
TEST_F(MenuWorld, EveryControlOfTheMenuLayoutsIsBound)
{
    for (const char* screen : { "Splash", "MainMenu" }) {
        std::vector<std::string> problems;
        platform::FileResourceStore store({ LETTERLOOM_ASSETS_DIR });
        auto text = store.GetText(std::string("screens/") + screen + ".json");
        ASSERT_TRUE(text) << screen;
        EXPECT_TRUE(app::BuildLayout(*text, screen, &problems) != nullptr);
        EXPECT_TRUE(problems.empty()) << screen << ": " << (problems.empty() ? "" : problems.front());
    }
    OpenMenu();
    TapOperation("LoadLevel"); // Creates the level page's controllers.
    Frame();
    std::vector<std::string> unbound;
    // A std::function held by name, so that the lambda can call itself for the children.
    std::function<void(ui::Node&)> check = [&](ui::Node& node) {
        std::string op = node.button ? node.button->onTap : node.toggle ? node.toggle->onChange : "";
        if (!op.empty()) {
            bool found = false;
            // An operation may be bound on the control's own node or on any node above it, so the
            // search climbs to the root.
            for (ui::Node* n = &node; n && !found; n = n->Parent())
                for (auto& b : n->Behaviours())
                    found = found || b->FindOperation(op) != nullptr;
            if (!found)
                unbound.push_back(node.Name() + " -> " + op);
        }
        for (auto& c : node.Children())
            check(*c);
    };
    check(*engine.Root());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(unbound.empty()) << unbound.front();
    for (const char* missing : { "MainMenu: layout has no", "the level page has no" })
        EXPECT_FALSE(Logged(missing)) << missing;
}

} // namespace

namespace {

// Unlike the first share test, the focus is never taken away. The calls are complete after frame
// 12, and the wait for the focus ends in frame 13.
TEST_F(MenuShare, WithTheFocusStillHereTheShareEndsAtOnce)
{
    OpenMenu();
    TapOperation("ShareText");
    Frames(12);
    EXPECT_EQ(android.calls.calls.size(), ShareOrder.size());
    EXPECT_TRUE(Menu().isProcessing);
    Frame();
    EXPECT_FALSE(Menu().isProcessing) << "the sheet never took the focus, so the share is over at once";
}

// Each fill adds five games and keeps the earlier ones, so block 5 is the first of the second
// fill.
TEST_F(MenuWorld, FillingTheListTwiceShowsEveryGameTwiceAndHidingDestroysThemAll)
{
    OpenMenu();
    ui::Node* content = engine.FindNode("contentMoreGames");
    ui::Node* scroll = engine.FindNode("scrollRect");
    ASSERT_TRUE(content && scroll && scroll->scrollView);
    Menu().SetMoreGames();
    // Scrolled away from the top first, so that the 0 expected below must come from the second
    // fill.
    scroll->scrollView->offset.y = 120;
    Menu().SetMoreGames();
    EXPECT_EQ(content->ChildCount(), 10u);
    EXPECT_EQ(Menu().gameBlocks.size(), 10u);
    EXPECT_EQ(scroll->scrollView->offset.y, 0) << "filled lists start at the top";
    EXPECT_EQ(Menu().gameBlocks[5]->gameName->text, "Threadword");
    Menu().HideMoreGames();
    EXPECT_EQ(content->ChildCount(), 0u);
    EXPECT_TRUE(Menu().gameBlocks.empty());
}

// At reference size every control of the menu is at least a finger (96 px) wide and high.
TEST_F(MenuWorld, EveryControlIsAtLeastAFingerWideAndHigh)
{
    OpenMenu();
    TapOperation("LoadLevel");
    Frame();
    Menu().SetMoreGames();
    // Both panels are made active by hand, since the walk below passes over a hidden node with
    // everything under it.
    engine.FindNode("moreGames")->SetActive(true);
    engine.FindNode("quit")->SetActive(true);
    // Lays out the panels just shown, as the sizes are read from worldRect.
    engine.Layout();
    std::vector<std::string> small;
    int controls = 0;
    std::function<void(ui::Node&)> check = [&](ui::Node& node) {
        if (!node.ActiveSelf())
            return;
        if (node.button) {
            ++controls;
            if (node.worldRect.w < 96 || node.worldRect.h < 96)
                small.push_back(node.Name() + " " + std::to_string(int(node.worldRect.w)) + "x"
                    + std::to_string(int(node.worldRect.h)));
        }
        for (auto& c : node.Children())
            check(*c);
    };
    check(*engine.Root());
    // Keeps the test from passing because too little was visited: the 20 cards and 5 games leave
    // at least ten other buttons to be found.
    EXPECT_GE(controls, 35) << "the menu's controls, 20 level cards and 5 games were all looked at";
    EXPECT_TRUE(small.empty()) << small.front();
}

} // namespace
