// AnalyticsService.h — the analytics service: start-up options, events, and the messaging listener.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A message of the service's in-app messaging. The title may be empty.
struct PushMessage {
    std::string title;
    std::string body;
};

// The game's listener for in-app messaging. Every callback runs on the main thread (posted through
// PostToMainThread), never inside a call the game made.
class MessagingListener {
public:
    virtual ~MessagingListener() = default;
    // The answer tells the service whether the game has handled the message itself.
    virtual bool OnNotificationReceived(const PushMessage& message) = 0;
    virtual bool OnNotificationClicked(const PushMessage& message) = 0;
    virtual void OnNotificationCancelled(const PushMessage& message) = 0;
    // The messaging token is a secret of the device: never write it to a log or a file.
    virtual void OnTokenRefresh(const std::string& token) = 0;
    // A notification sent by some other sender than this service arrived.
    virtual void OnOtherSenderNotification(const PushMessage& message) = 0;
};

// Android log priorities, as the service's log-level option takes them.
enum class AnalyticsLogLevel { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

// Options are collected in the order given and used by the next Start; Start then forgets them, so a
// second start-up gives its options again.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual AnalyticsService& WithCrashReporting(bool on) = 0;
    virtual AnalyticsService& WithLogEnabled(bool on) = 0;
    virtual AnalyticsService& WithLogLevel(AnalyticsLogLevel level) = 0;
    virtual AnalyticsService& WithMessagingEnabled(bool on) = 0;
    // Starts the service with the collected options and the game's API key. False (with one log line
    // that never shows the key) when the key is not valid; the service then stays off.
    virtual bool Start(std::string_view apiKey) = 0;
    virtual bool IsStarted() const = 0;

    // Replaces the listener; the service keeps it until the next one is set.
    virtual void SetMessagingListener(std::unique_ptr<MessagingListener> listener) = 0;

    // Records one event with optional text parameters. Ignored while the service is not started.
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    virtual void LogEvent(std::string_view name, const Parameters& parameters = {}) = 0;
};

} // namespace platform
