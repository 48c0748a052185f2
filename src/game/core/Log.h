// Log.h — the diagnostic log: one line per call, the exact text the caller gives, no prefix added.
#pragma once

#include <cstddef>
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

    // Longer lines are cut to this many bytes (at a character boundary) and end with a mark saying how
    // long they were, so one line can never fill the log file or a reader's memory.
    static constexpr std::size_t MaxLineBytes = 8192;

    // The line is written exactly as given (up to MaxLineBytes); the level only decides which sinks
    // get it.
    static void Info(std::string_view line);
    static void Warn(std::string_view line);

    // Returns an id that RemoveSink takes. A sink added with Level::Warn gets warnings only (the
    // player's terminal); the default gets every line.
    static int AddSink(Sink sink, Level least = Level::Info);
    static void RemoveSink(int id);
    static void RemoveAllSinks();
};

// One character of text from outside the game, as read from the byte it starts at.
struct OutsideChar {
    enum class Kind {
        Plain, // Safe to show as it is.
        // Must never reach a terminal, a log line or a line reader raw: a C0 control, DEL, a C1 control
        // (U+0080 to U+009F: CSI starts a terminal command, NEL ends a line for some readers), a
        // bidirectional control (U+200E, U+200F, U+061C, U+202A to U+202E, U+2066 to U+2069: they make a
        // line read other than it is written), or the line and paragraph separators U+2028 and U+2029.
        Control,
        NotUtf8, // A byte that does not start a valid UTF-8 sequence (a lone 0x9B is CSI to a terminal).
    };
    Kind kind = Kind::Plain;
    std::size_t length = 1; // Bytes taken; 1 for a byte that is not UTF-8.
    char32_t code = 0; // The code point, or the byte itself when it is not UTF-8.
};
// Reads the character that starts at `at` (< text.size()). Overlong forms, surrogates and values past
// U+10FFFF are not UTF-8: each of their bytes is read on its own.
OutsideChar ReadOutsideChar(std::string_view text, std::size_t at);

// Escapes what ReadOutsideChar calls a control (\n, \t, \r, else \u00XX or \u202e) and bytes that are
// not UTF-8 (\xXX); everything else, backslash included, stays as it is. Every text from outside the
// game (a file's contents, a path, an environment variable, a driver line, another program's answer)
// goes through this before it is logged.
std::string EscapeControl(std::string_view text);

} // namespace platform
