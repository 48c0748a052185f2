// LocalAnalytics.h — the analytics service on this machine: JSON lines in the data directory.
#pragma once

#include "game/core/AnalyticsService.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Behaves like the analytics service seen from the game: Start checks the API key's form (20 upper-case
// letters and digits) and refuses a bad one; start-ups and events are appended as one JSON object a line
// to analytics.jsonl in the data directory (and to the journal while it records). The key itself is
// never kept, logged or written anywhere. Messaging callbacks are raised by the driver and delivered on
// the main thread to the listener registered at that moment.
class LocalAnalytics final : public AnalyticsService {
public:
    explicit LocalAnalytics(std::filesystem::path dataDirectory);
    ~LocalAnalytics() override;

    // AnalyticsService
    AnalyticsService& WithCrashReporting(bool on) override;
    AnalyticsService& WithLogEnabled(bool on) override;
    AnalyticsService& WithLogLevel(AnalyticsLogLevel level) override;
    AnalyticsService& WithMessagingEnabled(bool on) override;
    bool Start(std::string_view apiKey) override;
    bool IsStarted() const override { return started; }
    void SetMessagingListener(std::unique_ptr<MessagingListener> listener) override;
    void LogEvent(std::string_view name, const Parameters& parameters = {}) override;

    // Driver controls: a message of the in-app messaging arrives (posted to the main thread).
    void Received(std::string title);
    void Clicked(std::string title);
    void Cancelled(std::string title);
    void Token(std::string value);
    void Other();

    // Set by a backend that also shows each line elsewhere (a browser's console); called with every line
    // as it is appended, never with the key.
    std::function<void(const std::string& line)> onLine;

    static bool IsValidKey(std::string_view key);
    const std::filesystem::path& OutputPath() const { return outputPath; }

private:
    enum class Callback { Received, Clicked, Cancelled, Token, Other };
    void Raise(Callback callback, std::string text);
    void Deliver(Callback callback, const std::string& text);
    void Append(const std::string& line);

    struct Option {
        const char* name;
        int value; // bool options as 0 / 1
        bool isBool;
    };
    std::vector<Option> pending;
    bool started = false;
    bool messagingEnabled = false;
    std::unique_ptr<MessagingListener> listener;
    std::filesystem::path outputPath;
    bool writeFailed = false;
    std::shared_ptr<char> lifeToken = std::make_shared<char>();
};

} // namespace platform
