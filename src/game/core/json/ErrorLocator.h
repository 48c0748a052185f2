// ErrorLocator.h — finds where and why a JSON text is invalid, for the reader's error messages.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace json {

// Deepest nesting of arrays and objects a document may have; one level deeper is an error.
inline constexpr std::size_t MaxDepth = 512;

struct SyntaxError {
    std::size_t offset; // Byte offset of the offending character (the text's size when it ends early).
    std::string message;
};

// A strict grammar check (RFC 8259 with the reader's limits: MaxDepth, integers within 64 bits,
// finite numbers). None when the text is a valid document. Slow path: run only once a parse failed.
std::optional<SyntaxError> LocateError(std::string_view text);

// "line L, column C: message", both counted from 1, columns in characters (UTF-8 code points).
std::string DescribeAt(std::string_view text, std::size_t offset, std::string_view message);

} // namespace json
