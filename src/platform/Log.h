// Log.h — the diagnostic log: one line per call, the exact text the caller gives, no prefix added.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Every line goes to each installed sink in order (standard error, the driver's dump buffer, ...).
// Game code only writes; the app layer installs the sinks at start-up.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Info and Warn differ only for a reader of the code; the line is written exactly as given.
    static void Info(std::string_view line);
    static void Warn(std::string_view line);

    // Returns an id that RemoveSink takes.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void RemoveAllSinks();
};

// Escapes control characters (\n, \t, \u00XX) and backslash-free otherwise, for text from outside the game.
std::string EscapeControl(std::string_view text);

} // namespace platform
