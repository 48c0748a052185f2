// DriverCommand.h — parsing one line of the headless driver's command language.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace headless {

// One command: its words, and for `pref set KEY text T` the text after the blank that follows "text",
// kept exactly (it may be empty or hold more blanks).
struct DriverCommand {
    std::vector<std::string> words;
    std::string text;
    bool hasText = false;
};

struct ParseResult {
    bool skip = false; // A blank line or a comment.
    std::optional<DriverCommand> command;
    std::string error; // Set when the line is not a command.
};

// Never fails on any input: unknown verbs and wrong argument counts give an error message.
ParseResult ParseDriverLine(std::string_view line);

} // namespace headless
