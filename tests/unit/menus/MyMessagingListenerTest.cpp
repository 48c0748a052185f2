// MyMessagingListenerTest.cpp — the five log lines of the messaging listener and what they never hold.
#include "game/menus/MyMessagingListener.h"

#include "game/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Calls each callback of the messaging listener once and compares the whole log with the expected
// lines, so an extra line, a missing one or a changed order fails too.
TEST(MyMessagingListener, EachCallbackWritesOneLineAndAnswersFalse)
{
    std::vector<std::string> log;
    int sink = platform::Log::AddSink([&](std::string_view l) { log.emplace_back(l); });
    MyMessagingListener listener;
    EXPECT_FALSE(listener.OnNotificationReceived({ "Daily puzzle", "body" }));
    EXPECT_FALSE(listener.OnNotificationClicked({ "Two\nlines\tand\x01", "" }));
    listener.OnNotificationCancelled({ "", "" });
    listener.OnTokenRefresh("tok-SECRET-123");
    listener.OnOtherSenderNotification({ "Elsewhere", "x" });
    platform::Log::RemoveSink(sink);

    // Control characters in a title come out escaped, so the newline in the second title cannot
    // break its entry in two. The token and the other sender's title must not appear at all.
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "Analytics messaging: Notification Received: Daily puzzle",
            "Analytics messaging: Notification Clicked: Two\\nlines\\tand\\u0001",
            "Analytics messaging: Notification Cancelled: ",
            "Analytics messaging: Token Refresh: (value not logged)",
            "Analytics messaging: A notification from another sender arrived",
        }));
}

} // namespace
