// Log.h — the diagnostic log: one line per call, the exact text the caller gives, no prefix added.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Every line goes to each installed sink in order (standard error, the driver's dump buffer, the log
// file), except that a sink taking warnings only skips Info lines. Game code only writes; the app layer
// installs the sinks at start-up.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;
    enum class Level { Info, Warn };

    // The line is written exactly as given; the level only decides which sinks get it.
    static void Info(std::string_view line);
    static void Warn(std::string_view line);

    // Returns an id that RemoveSink takes. A sink added with Level::Warn gets warnings only (the
    // player's terminal); the default gets every line.
    static int AddSink(Sink sink, Level least = Level::Info);
    static void RemoveSink(int id);
    static void RemoveAllSinks();
};

// Escapes control characters (\n, \t, \u00XX) and backslash-free otherwise, for text from outside the game.
std::string EscapeControl(std::string_view text);

} // namespace platform
