// MyMessagingListener.h — the game's listener for the analytics service's in-app messaging: it only logs.
#pragma once

#include "game/core/AnalyticsService.h"

#include <string>
#include <string_view>

// Each callback writes one line to the log and changes nothing else. Titles come from outside the game,
// so their control characters are escaped; the messaging token is never written.
class MyMessagingListener final : public platform::MessagingListener {
public:
    static constexpr std::string_view Prefix = "Analytics messaging: ";

    bool OnNotificationReceived(const platform::PushMessage& message) override;
    bool OnNotificationClicked(const platform::PushMessage& message) override;
    void OnNotificationCancelled(const platform::PushMessage& message) override;
    void OnTokenRefresh(const std::string& token) override;
    void OnOtherSenderNotification(const platform::PushMessage& message) override;

    // The line a message callback writes: the prefix, `what`, then the escaped title.
    static std::string Line(std::string_view what, std::string_view title);
};
