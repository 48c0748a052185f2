// LocalAnalyticsTest.cpp — start-up lines, the key kept secret, bad keys refused, messaging delivery.
#include "backends/standins/LocalAnalytics.h"

#include "../TempDir.h"
#include "../TestWorld.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace platform;
using testworld::StandInWorld;

namespace {

// Twenty upper-case letters and digits, the shape that Start accepts. Apart from the empty one,
// each refused key further down departs from this key in a single way.
constexpr const char* GoodKey = "Q7W2E9R4T6Y1U3I8O5P0";

// Turns each callback into one line of text in a vector owned by the test. The service takes
// ownership of the listener, so the test cannot ask the listener itself and reads the vector,
// which must outlive the service.
class RecordingListener final : public MessagingListener {
public:
    explicit RecordingListener(std::vector<std::string>& calls)
        : calls(calls)
    {
    }
    bool OnNotificationReceived(const PushMessage& m) override { return Note("received " + m.title); }
    bool OnNotificationClicked(const PushMessage& m) override { return Note("clicked " + m.title); }
    void OnNotificationCancelled(const PushMessage& m) override { Note("cancelled " + m.title); }
    void OnTokenRefresh(const std::string& token) override { Note("token " + token); }
    void OnOtherSenderNotification(const PushMessage&) override { Note("other"); }

private:
    // Returns false so that the two callbacks with a bool result can pass it straight on. The
    // other callbacks ignore it.
    bool Note(std::string call)
    {
        calls.push_back(std::move(call));
        return false;
    }
    std::vector<std::string>& calls;
};

class Analytics : public StandInWorld {
protected:
    void SetUp() override
    {
        StandInWorld::SetUp();
        ASSERT_FALSE(scratch.path.empty());
        dir = scratch.path / "data"; // Not made yet: the service makes its data directory itself.
    }
    // Gives an empty string when the file has not been made.
    std::string FileText() const
    {
        std::ifstream in(dir / "analytics.jsonl");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The main menu's start-up, in its order.
    bool StartAsTheMenuDoes(LocalAnalytics& analytics, std::string_view key)
    {
        // The order of these calls is part of the expected output: the start line lists the
        // options in the order they were set, so swapping two of them changes the JSON.
        analytics.WithCrashReporting(true)
            .WithLogEnabled(true)
            .WithLogLevel(AnalyticsLogLevel::Verbose)
            .WithMessagingEnabled(true);
        return analytics.Start(key);
    }
    testsupport::TempDir scratch { "letterloom-analytics" };
    std::filesystem::path dir;
};

} // namespace

TEST_F(Analytics, StartWritesTheOptionsInOrderAndNeverTheKey)
{
    LocalAnalytics analytics(dir);
    std::vector<std::string> shown; // What a browser's console gets.
    analytics.onLine = [&](const std::string& line) { shown.push_back(line); };
    ASSERT_TRUE(StartAsTheMenuDoes(analytics, GoodKey));
    analytics.LogEvent("level_won", { { "level", "3" } });
    // The second start must append to the file and keep the event before it. The options are set
    // again too, yet the line must list four of them, not eight.
    ASSERT_TRUE(StartAsTheMenuDoes(analytics, GoodKey)); // Every menu visit starts it again.

    // The log level is written as a number, so Verbose appears as 2.
    const std::string start = R"({"type":"start","options":[{"crashReporting":true},{"logEnabled":true},)"
                              R"({"logLevel":2},{"messagingEnabled":true}]})";
    const std::string event = R"({"type":"event","name":"level_won","parameters":{"level":"3"}})";
    EXPECT_EQ(FileText(), start + "\n" + event + "\n" + start + "\n");
    // File, journal and onLine must carry the same lines in the same order.
    EXPECT_EQ(TheJournal().analytics, (std::vector<std::string> { start, event, start }));
    EXPECT_EQ(shown, TheJournal().analytics);

    // Searches whatever the service left under its directory, not just analytics.jsonl, so a key
    // stored in some other file would be found as well.
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().find(GoodKey), std::string::npos) << entry.path();
    }
    for (auto& line : log)
        EXPECT_EQ(line.find(GoodKey), std::string::npos) << line;
}

TEST_F(Analytics, InvalidKeysAreRefusedWithoutShowingThem)
{
    const char* keys[] = {
        "", // Empty.
        "Q7W2E9R4T6Y1U3I8O5P", // 19 characters.
        "Q7W2E9R4T6Y1U3I8O5P0X", // 21 characters.
        "q7w2e9r4t6y1u3i8o5p0", // Lower case.
        "Q7W2E9R4T6 1U3I8O5P0", // A blank.
        "Q7W2E9R4T6-1U3I8O5P0", // Punctuation.
    };
    for (const char* key : keys) {
        LocalAnalytics analytics(dir);
        // Cleared for each key. Otherwise the message logged for the previous key would satisfy
        // the Logged check for this one.
        log.clear();
        EXPECT_FALSE(StartAsTheMenuDoes(analytics, key)) << key;
        EXPECT_FALSE(analytics.IsStarted()) << key;
        // An event logged after a refused start must be dropped. The checks after the loop prove
        // it for all six keys together.
        analytics.LogEvent("ignored");
        EXPECT_TRUE(Logged("API key is invalid")) << key;
        // find reports an empty key at position 0 of every line, so the search makes sense only
        // for a key that has characters.
        if (*key) {
            for (auto& line : log)
                EXPECT_EQ(line.find(key), std::string::npos) << line;
        }
    }
    // A refused start must not even create the file.
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
    EXPECT_TRUE(TheJournal().analytics.empty());
}

TEST_F(Analytics, MessagingCallbacksArriveOnTheNextFrameOnlyWhileStarted)
{
    std::vector<std::string> calls;
    LocalAnalytics analytics(dir);
    // Ownership moves to the service. The vector is declared before the service and is therefore
    // destroyed after it, so the listener's reference stays valid.
    analytics.SetMessagingListener(std::make_unique<RecordingListener>(calls));
    analytics.Received("before start");
    RunPostedWork();
    EXPECT_TRUE(calls.empty()); // Not started: dropped.

    ASSERT_TRUE(StartAsTheMenuDoes(analytics, GoodKey));
    analytics.Received("Daily puzzle");
    // An empty title is still delivered, and shows up as "clicked " with its trailing blank.
    analytics.Clicked("");
    analytics.Cancelled("Gone");
    analytics.Token("tok-123");
    analytics.Other();
    EXPECT_TRUE(calls.empty()); // Never inside the driver's call.
    RunPostedWork();
    // RunPostedWork plays the part of the next frame and delivers the five callbacks in the order
    // they were raised.
    EXPECT_EQ(calls,
        (std::vector<std::string> {
            "received Daily puzzle", "clicked ", "cancelled Gone", "token tok-123", "other" }));
    // The token is handed to the listener but must not be written to the event file.
    EXPECT_EQ(FileText().find("tok-123"), std::string::npos);
}
