// LocalAnalytics.cpp — key check, JSON-lines output and messaging delivery of the analytics stand-in.
#include "backends/standins/LocalAnalytics.h"

#include "game/core/DumpWriter.h"
#include "game/core/Journal.h"
#include "game/core/Log.h"
#include "game/core/MainThread.h"

#include <fstream>
#include <system_error>

namespace platform {

// Turns start-ups and game events into JSON lines and hands driver-raised messages to the game's
// listener. Options gather in `pending` until Start takes them, checks the key and writes the
// start line; LogEvent writes a line only while the service is started. Both go through Append,
// which passes the line to the recording journal, to `onLine` and to the file. Messages travel
// apart from that: Raise posts them to the main thread, and Deliver checks there whether the
// service, messaging and a listener are all in place.
LocalAnalytics::LocalAnalytics(std::filesystem::path dataDirectory)
    : outputPath(std::move(dataDirectory) / "analytics.jsonl")
{
}

LocalAnalytics::~LocalAnalytics() = default;

bool LocalAnalytics::IsValidKey(std::string_view key)
{
    // Plain ASCII ranges keep the check independent of the locale: 20 characters with one
    // lower-case letter fail, as do 19 valid ones.
    if (key.size() != 20)
        return false;
    for (char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

AnalyticsService& LocalAnalytics::WithCrashReporting(bool on)
{
    pending.push_back({ "crashReporting", on ? 1 : 0, true });
    return *this;
}

AnalyticsService& LocalAnalytics::WithLogEnabled(bool on)
{
    pending.push_back({ "logEnabled", on ? 1 : 0, true });
    return *this;
}

AnalyticsService& LocalAnalytics::WithLogLevel(AnalyticsLogLevel level)
{
    // Not flagged as a bool, so Start writes the level as a number even when it is 0 or 1.
    pending.push_back({ "logLevel", static_cast<int>(level), false });
    return *this;
}

AnalyticsService& LocalAnalytics::WithMessagingEnabled(bool on)
{
    pending.push_back({ "messagingEnabled", on ? 1 : 0, true });
    return *this;
}

bool LocalAnalytics::Start(std::string_view apiKey)
{
    // Taken before the key check, so a refused start uses the options up too; they must be set
    // again for the next one.
    std::vector<Option> options = std::move(pending);
    pending.clear();
    if (!IsValidKey(apiKey)) {
        // The key is a secret: say what is wrong with it, never what it is.
        Log::Warn("Analytics: the API key is invalid (it must be 20 upper-case letters and digits); "
                  "analytics is off");
        // A bad key also turns off a service that an earlier call had started.
        started = false;
        messagingEnabled = false;
        return false;
    }
    started = true;
    // Messaging does not carry over from an earlier start; this start's own options must turn it
    // on.
    messagingEnabled = false;
    DumpWriter line;
    line.Field("type", "start");
    line.Key("options");
    line.BeginArray();
    for (const Option& o : options) {
        line.BeginObject();
        if (o.isBool)
            line.Field(o.name, o.value != 0);
        else
            line.Field(o.name, o.value);
        line.EndObject();
        // The last setting wins: on, then off, leaves messaging off, though the line lists both.
        if (std::string_view(o.name) == "messagingEnabled")
            messagingEnabled = o.value != 0;
    }
    line.EndArray();
    Append(line.Finish());
    return true;
}

void LocalAnalytics::SetMessagingListener(std::unique_ptr<MessagingListener> l) { listener = std::move(l); }

void LocalAnalytics::LogEvent(std::string_view name, const Parameters& parameters)
{
    // Events logged before a successful start are dropped, not kept for later.
    if (!started)
        return;
    DumpWriter line;
    line.Field("type", "event");
    line.Field("name", name);
    line.Key("parameters");
    line.BeginObject();
    for (auto& [key, value] : parameters)
        line.Field(key, value);
    line.EndObject();
    Append(line.Finish());
}

void LocalAnalytics::Append(const std::string& line)
{
    if (TheJournal().recording)
        TheJournal().analytics.push_back(line);
    if (onLine)
        onLine(line);
    // The error code overload does not throw on a file system error; a missing directory then
    // shows as a failed open below.
    std::error_code ec;
    std::filesystem::create_directories(outputPath.parent_path(), ec);
    std::ofstream out(outputPath, std::ios::app | std::ios::binary);
    if (out)
        out << line << '\n';
    if (!out) {
        // One warning per run of failures: fail, fail, success, fail warns twice.
        if (!writeFailed)
            Log::Warn("Analytics: cannot write " + outputPath.string() + "; analytics lines are not kept");
        writeFailed = true;
        return;
    }
    writeFailed = false;
}

void LocalAnalytics::Received(std::string title) { Raise(Callback::Received, std::move(title)); }
void LocalAnalytics::Clicked(std::string title) { Raise(Callback::Clicked, std::move(title)); }
void LocalAnalytics::Cancelled(std::string title) { Raise(Callback::Cancelled, std::move(title)); }
void LocalAnalytics::Token(std::string value) { Raise(Callback::Token, std::move(value)); }
void LocalAnalytics::Other() { Raise(Callback::Other, {}); }

void LocalAnalytics::Raise(Callback callback, std::string text)
{
    // The posted task may outlive this object; the token expires with it, so the task then leaves
    // `this` untouched.
    std::weak_ptr<char> life = lifeToken;
    PostToMainThread([this, life, callback, text = std::move(text)] {
        if (!life.expired())
            Deliver(callback, text);
    });
}

void LocalAnalytics::Deliver(Callback callback, const std::string& text)
{
    // As on a device: messages reach the game only through a started service with messaging on.
    if (!started || !messagingEnabled || !listener) {
        Log::Info("Analytics: in-app messaging is off; a message was dropped");
        return;
    }
    PushMessage message;
    switch (callback) {
    case Callback::Received:
        message.title = text;
        (void)listener->OnNotificationReceived(message);
        break;
    case Callback::Clicked:
        message.title = text;
        (void)listener->OnNotificationClicked(message);
        break;
    case Callback::Cancelled:
        message.title = text;
        listener->OnNotificationCancelled(message);
        break;
    case Callback::Token:
        listener->OnTokenRefresh(text);
        break;
    case Callback::Other:
        // There is no text to pass on, so the listener gets the message as default-constructed.
        listener->OnOtherSenderNotification(message);
        break;
    }
}

} // namespace platform
