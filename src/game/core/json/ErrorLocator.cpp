// ErrorLocator.cpp — a small strict JSON grammar walker that reports the first error and its place.
#include "game/core/json/ErrorLocator.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace json {

namespace {

    // Thrown nowhere: every step returns false and leaves the error in the walker.
    class Walker {
    public:
        // The view is kept, not copied, so the text must outlive the walker. LocateError meets
        // this by building, running and dropping the walker within one expression.
        explicit Walker(std::string_view t)
            : text(t)
        {
        }

        // Exactly one value may stand in the text, with whitespace allowed on either side. The top
        // value starts at depth 1. Failures inside it come back through the error field, while the
        // two checks made here build their result directly.
        std::optional<SyntaxError> Run()
        {
            SkipSpace();
            if (pos == text.size())
                return SyntaxError { pos, "empty document" };
            if (!WalkValue(1))
                return error;
            SkipSpace();
            if (pos != text.size())
                return SyntaxError { pos, "unexpected text after the document" };
            return std::nullopt;
        }

    private:
        std::string_view text;
        std::size_t pos = 0;
        // Holds a meaningful value only after a step has returned false; until then it is a
        // placeholder.
        SyntaxError error { 0, {} };

        // Returns false so that a step can record its error and stop in one return statement.
        // Callers pass that false straight up without calling Fail again, which is why the first
        // error is the one reported.
        bool Fail(std::size_t at, std::string message)
        {
            error = { at, std::move(message) };
            return false;
        }
        bool AtEnd() const { return pos >= text.size(); }
        // Reads without a bounds check, so AtEnd must have been ruled out first.
        char Peek() const { return text[pos]; }

        void SkipSpace()
        {
            while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
                ++pos;
        }

        // Picks the rule from the first character alone and leaves pos just past the value. What
        // follows the value is for the caller to judge: in "truex" the literal passes and Run then
        // reports the x as text after the document.
        bool WalkValue(std::size_t depth)
        {
            if (AtEnd())
                return Fail(pos, "unexpected end of text");
            switch (Peek()) {
            case '{':
            case '[':
                // The limit also bounds the recursion between this method and the object and array
                // walkers. With MaxDepth at 512, the 512th nested bracket is accepted and the
                // 513th fails, with the error placed on that bracket.
                if (depth > MaxDepth)
                    return Fail(pos, "nesting deeper than " + std::to_string(MaxDepth) + " levels");
                return Peek() == '{' ? WalkObject(depth) : WalkArray(depth);
            case '"':
                return WalkString();
            case 't':
                return WalkLiteral("true");
            case 'f':
                return WalkLiteral("false");
            case 'n':
                return WalkLiteral("null");
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9'))
                    return WalkNumber();
                return Fail(pos, "expected a value");
            }
        }

        // Expects pos on the opening brace. Keys are checked as strings but not remembered, so a
        // repeated key is no error.
        bool WalkObject(std::size_t depth)
        {
            ++pos; // '{'
            SkipSpace();
            // The empty object is handled before the loop because the loop demands a key on each
            // pass. That is also what rejects a trailing comma: {"a":1,} fails at offset 7, the
            // closing brace, with "expected a string key".
            if (!AtEnd() && Peek() == '}') {
                ++pos;
                return true;
            }
            for (;;) {
                if (AtEnd())
                    return Fail(pos, "unexpected end of text");
                if (Peek() != '"')
                    return Fail(pos, "expected a string key");
                if (!WalkString())
                    return false;
                SkipSpace();
                if (AtEnd())
                    return Fail(pos, "unexpected end of text");
                if (Peek() != ':')
                    return Fail(pos, "missing ':' after key");
                ++pos;
                SkipSpace();
                // Members sit one level below their object, so the depth grows with nesting and
                // not with the number of members.
                if (!WalkValue(depth + 1))
                    return false;
                SkipSpace();
                if (AtEnd())
                    return Fail(pos, "unexpected end of text");
                if (Peek() == '}') {
                    ++pos;
                    return true;
                }
                if (Peek() != ',')
                    return Fail(pos, "missing ',' or '}' in object");
                ++pos;
                SkipSpace();
            }
        }

        bool WalkArray(std::size_t depth)
        {
            ++pos; // '['
            SkipSpace();
            // An empty array must be caught here, since the loop begins by demanding a value. For
            // the same reason [1,] fails at offset 3 with "expected a value".
            if (!AtEnd() && Peek() == ']') {
                ++pos;
                return true;
            }
            for (;;) {
                if (!WalkValue(depth + 1))
                    return false;
                SkipSpace();
                if (AtEnd())
                    return Fail(pos, "unexpected end of text");
                if (Peek() == ']') {
                    ++pos;
                    return true;
                }
                if (Peek() != ',')
                    return Fail(pos, "missing ',' or ']' in array");
                ++pos;
                SkipSpace();
            }
        }

        // Near the end of the text substr returns a shorter piece, so a cut-off word such as "tru"
        // compares unequal instead of being read past the end.
        bool WalkLiteral(std::string_view word)
        {
            if (text.substr(pos, word.size()) != word)
                return Fail(pos, "invalid literal");
            pos += word.size();
            return true;
        }

        static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

        // Walks sign, whole part, fraction and exponent in that order, then checks the range of
        // what was walked. Errors are placed at the number's first character, not at the digit
        // that broke the rule. The walk stops at the first character that cannot continue the
        // number and leaves it to the caller.
        bool WalkNumber()
        {
            std::size_t start = pos;
            bool integral = true;
            if (Peek() == '-')
                ++pos;
            if (AtEnd() || !IsDigit(Peek()))
                return Fail(start, "invalid number");
            // A leading zero must stand alone in the whole part: 0, -0 and 0.5 pass, 01 does not.
            if (Peek() == '0') {
                ++pos;
                if (!AtEnd() && IsDigit(Peek()))
                    return Fail(start, "invalid number (leading zero)");
            } else {
                while (!AtEnd() && IsDigit(Peek()))
                    ++pos;
            }
            if (!AtEnd() && Peek() == '.') {
                integral = false;
                ++pos;
                if (AtEnd() || !IsDigit(Peek()))
                    return Fail(start, "invalid number");
                while (!AtEnd() && IsDigit(Peek()))
                    ++pos;
            }
            if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
                // An exponent makes the number a floating-point one even without a dot, so 1e3
                // gets the finite check below and not the 64-bit one.
                integral = false;
                ++pos;
                if (!AtEnd() && (Peek() == '+' || Peek() == '-'))
                    ++pos;
                if (AtEnd() || !IsDigit(Peek()))
                    return Fail(start, "invalid number");
                while (!AtEnd() && IsDigit(Peek()))
                    ++pos;
            }
            std::string_view number = text.substr(start, pos - start);
            if (integral) {
                // Whole numbers must fit 64 bits: signed when negative, unsigned otherwise.
                bool fits;
                // The sign chooses the type because the two ranges differ: -9223372036854775808
                // and 18446744073709551615 are the furthest values that pass, and one step beyond
                // either fails.
                if (number.front() == '-') {
                    std::int64_t v;
                    auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
                    fits = ec == std::errc() && p == number.data() + number.size();
                } else {
                    std::uint64_t v;
                    auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
                    fits = ec == std::errc() && p == number.data() + number.size();
                }
                if (!fits)
                    return Fail(start, "number out of range");
            } else {
                // strtod needs a terminated string, and the view points into the middle of a
                // larger text, hence the copy.
                std::string copy(number);
                errno = 0;
                double v = std::strtod(copy.c_str(), nullptr);
                // Overflow, as in 1e400, yields infinity and is refused. A value too small to
                // represent, as in 1e-400, comes out as zero or close to it and passes.
                if (std::isinf(v))
                    return Fail(start, "number out of range");
            }
            return true;
        }

        static int HexDigit(char c)
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        }

        // Reads the four hex digits after "\u" at pos; none when they are not hex.
        std::optional<unsigned> ReadHex4()
        {
            // Four characters must remain before any is read. pos moves only on success, so
            // callers can still work out error positions from it after a failure.
            if (pos + 4 > text.size())
                return std::nullopt;
            unsigned v = 0;
            for (int i = 0; i < 4; ++i) {
                int d = HexDigit(text[pos + i]);
                if (d < 0)
                    return std::nullopt;
                // Each digit shifts the earlier ones up by four bits: 00e9 goes 0, 0, 14, then 14
                // * 16 + 9 = 233.
                v = v * 16 + static_cast<unsigned>(d);
            }
            pos += 4;
            return v;
        }

        // Used for keys and values alike, with pos on the opening quote. It checks the content
        // without decoding it. A missing closing quote is reported at the opening one, where the
        // string began; other errors point at the offending character or escape.
        bool WalkString()
        {
            std::size_t start = pos;
            ++pos; // opening quote
            for (;;) {
                if (AtEnd())
                    return Fail(start, "unterminated string");
                // Taken as unsigned because plain char may be signed: a byte of 0x80 or more would
                // then be negative and fall into the control character test.
                unsigned char c = static_cast<unsigned char>(Peek());
                if (c == '"') {
                    ++pos;
                    return true;
                }
                if (c < 0x20)
                    return Fail(pos, "control character in string");
                if (c == '\\') {
                    // Remembers the backslash, since pos has moved past it by the time the escape
                    // is found to be wrong.
                    std::size_t escape = pos;
                    ++pos;
                    if (AtEnd())
                        return Fail(start, "unterminated string");
                    char e = Peek();
                    ++pos;
                    if (e == 'u') {
                        auto unit = ReadHex4();
                        if (!unit)
                            return Fail(escape, "invalid \\u escape");
                        if (*unit >= 0xDC00 && *unit <= 0xDFFF)
                            return Fail(escape, "unpaired surrogate in \\u escape");
                        if (*unit >= 0xD800 && *unit <= 0xDBFF) {
                            if (text.substr(pos, 2) != "\\u")
                                return Fail(escape, "unpaired surrogate in \\u escape");
                            pos += 2;
                            auto low = ReadHex4();
                            if (!low)
                                return Fail(pos - 2, "invalid \\u escape");
                            if (*low < 0xDC00 || *low > 0xDFFF)
                                return Fail(escape, "unpaired surrogate in \\u escape");
                        }
                    } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                        return Fail(escape, "invalid escape");
                    }
                    continue;
                }
                if (c < 0x80) {
                    ++pos;
                    continue;
                }
                // WalkUtf8 leaves pos alone when it fails, so the error lands on the first byte of
                // the bad sequence.
                if (!WalkUtf8())
                    return Fail(pos, "invalid UTF-8");
            }
        }

        // One multi-byte UTF-8 sequence at pos: shortest form, no surrogates, at most U+10FFFF.
        bool WalkUtf8()
        {
            auto byte = [this](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
            unsigned char c = byte(0);
            std::size_t length;
            unsigned min;
            unsigned cp;
            // The lead byte gives the length, the payload bits and the smallest code point that
            // needs that length. 0xC0 and 0xC1 are left out because they could only encode values
            // below 0x80, which fit one byte.
            if (c >= 0xC2 && c <= 0xDF) {
                length = 2;
                min = 0x80;
                cp = c & 0x1F;
            } else if (c >= 0xE0 && c <= 0xEF) {
                length = 3;
                min = 0x800;
                cp = c & 0x0F;
            } else if (c >= 0xF0 && c <= 0xF4) {
                length = 4;
                min = 0x10000;
                cp = c & 0x07;
            } else {
                return false;
            }
            if (pos + length > text.size())
                return false;
            for (std::size_t i = 1; i < length; ++i) {
                if ((byte(i) & 0xC0) != 0x80)
                    return false;
                // Each continuation byte adds six bits. For E2 82 AC the value goes 0x2, 0x82,
                // 0x20AC, which is above the three-byte minimum of 0x800 and so passes.
                cp = (cp << 6) | (byte(i) & 0x3F);
            }
            // Needed although the lead byte was checked: E0 80 80 gives 0, below its minimum, and
            // F4 90 80 80 gives 0x110000, above the top.
            if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            pos += length;
            return true;
        }
    };

} // namespace

std::optional<SyntaxError> LocateError(std::string_view text) { return Walker(text).Run(); }

std::string DescribeAt(std::string_view text, std::size_t offset, std::string_view message)
{
    if (offset > text.size())
        offset = text.size();
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    std::string out = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
    out += message;
    return out;
}

} // namespace json
