// MyMessagingListener.cpp — the five log lines of the in-app messaging callbacks.
#include "game/menus/MyMessagingListener.h"

#include "game/core/Log.h"

std::string MyMessagingListener::Line(std::string_view what, std::string_view title)
{
    std::string line(Prefix);
    line += what;
    line += platform::EscapeControl(title);
    return line;
}

bool MyMessagingListener::OnNotificationReceived(const platform::PushMessage& message)
{
    platform::Log::Info(Line("Notification Received: ", message.title));
    return false;
}

bool MyMessagingListener::OnNotificationClicked(const platform::PushMessage& message)
{
    platform::Log::Info(Line("Notification Clicked: ", message.title));
    return false;
}

void MyMessagingListener::OnNotificationCancelled(const platform::PushMessage& message)
{
    platform::Log::Info(Line("Notification Cancelled: ", message.title));
}

void MyMessagingListener::OnTokenRefresh(const std::string& /*token*/)
{
    // The token is a secret of the device: only the fact that it changed is logged.
    platform::Log::Info(std::string(Prefix) + "Token Refresh: (value not logged)");
}

void MyMessagingListener::OnOtherSenderNotification(const platform::PushMessage& /*message*/)
{
    platform::Log::Info(std::string(Prefix) + "A notification from another sender arrived");
}
