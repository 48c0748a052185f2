// ArrayReader.cpp — one long array of a big document read in batches, with bounded memory.
#include "game/core/Json.h"
#include "game/core/json/ErrorLocator.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace json {

namespace {

    bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    bool IsStructural(char c)
    {
        return c == '"' || c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':';
    }

    // The text read so far, from the first byte still needed; positions are offsets in the whole text.
    class Window {
    public:
        Window(const ReadSome& r, std::size_t p)
            : read(r)
            , piece(p)
        {
        }

        // True when the byte at `pos` has been read (reading more as needed); false past the end.
        bool Has(std::size_t pos)
        {
            while (pos >= End())
                if (!More())
                    return false;
            return true;
        }
        char At(std::size_t pos) const { return bytes[pos - base]; }
        const char* Data(std::size_t pos) const { return bytes.data() + (pos - base); }
        std::size_t End() const { return base + bytes.size(); }
        std::size_t OffsetOf(const char* p) const
        {
            return base + static_cast<std::size_t>(p - bytes.data());
        }
        // Valid until the next read.
        std::string_view Slice(std::size_t from, std::size_t to) const { return { Data(from), to - from }; }
        // The bytes before `pos` are no longer needed; they are let go at the next read.
        void Keep(std::size_t pos) { keepFrom = pos; }

    private:
        bool More()
        {
            if (ended)
                return false;
            if (keepFrom > base) {
                bytes.erase(0, keepFrom - base);
                base = keepFrom;
            }
            // At least as much again as is held, so that an element longer than a piece costs O(n).
            const std::size_t want = std::max(piece, bytes.size());
            const std::size_t held = bytes.size();
            bytes.resize(held + want);
            const std::size_t n = read(bytes.data() + held, want);
            bytes.resize(held + n);
            ended = n == 0;
            return n > 0;
        }

        const ReadSome& read;
        std::size_t piece;
        std::string bytes;
        std::size_t base = 0;
        std::size_t keepFrom = 0;
        bool ended = false;
    };

    // The first quote or backslash in [p, end), or end; eight bytes at a time, as most of a word list's
    // bytes are inside strings.
    const char* FindQuoteOrBackslash(const char* p, const char* end)
    {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t ones = 0x0101010101010101u;
            constexpr std::uint64_t highs = 0x8080808080808080u;
            while (end - p >= 8) {
                std::uint64_t x;
                std::memcpy(&x, p, 8);
                const std::uint64_t quote = x ^ (ones * '"');
                const std::uint64_t slash = x ^ (ones * '\\');
                // A zero byte in either sets its high bit; the lowest one set is always a true match.
                const std::uint64_t hit
                    = ((quote - ones) & ~quote & highs) | ((slash - ones) & ~slash & highs);
                if (hit)
                    return p + (std::countr_zero(hit) >> 3);
                p += 8;
            }
        }
        while (p < end && *p != '"' && *p != '\\')
            ++p;
        return p;
    }

    // Finds where values end without judging them: every byte it passes is judged later by the parser,
    // in a batch or in the outline. Strings end where the parser's own first stage ends them: a
    // backslash takes the byte after it, whatever it is.
    class Scanner {
    public:
        explicit Scanner(Window& w)
            : window(w)
        {
        }

        std::size_t pos = 0;

        // To the next byte that is not a blank; false at the end of the text.
        bool SkipBlanks()
        {
            for (;;) {
                if (!window.Has(pos))
                    return false;
                const char* p = window.Data(pos);
                const char* end = window.Data(window.End());
                while (p < end && IsBlank(*p))
                    ++p;
                pos = window.OffsetOf(p);
                if (p < end)
                    return true;
            }
        }

        // From the value at pos to just past it; false when it cannot be delimited. Reading more text
        // never loses its place, so a value that spans many reads is passed over once.
        bool SkipValue()
        {
            if (!window.Has(pos))
                return false;
            const char first = window.At(pos);
            if (first != '"' && first != '{' && first != '[') {
                const std::size_t start = pos;
                while (window.Has(pos) && !IsBlank(window.At(pos)) && !IsStructural(window.At(pos)))
                    ++pos;
                return pos > start;
            }
            int depth = 0;
            bool inString = false;
            bool escaped = false;
            for (;;) {
                if (!window.Has(pos))
                    return false;
                const char* p = window.Data(pos);
                const char* end = window.Data(window.End());
                while (p < end) {
                    if (escaped) {
                        escaped = false;
                        ++p;
                        continue;
                    }
                    if (inString) {
                        p = FindQuoteOrBackslash(p, end);
                        if (p == end)
                            break;
                        if (*p == '\\')
                            escaped = true;
                        else
                            inString = false;
                        ++p;
                        if (!inString && depth == 0) {
                            pos = window.OffsetOf(p);
                            return true;
                        }
                        continue;
                    }
                    const char c = *p++;
                    if (c == '"')
                        inString = true;
                    else if (c == '{' || c == '[')
                        ++depth;
                    else if (c == '}' || c == ']') {
                        if (--depth == 0) {
                            pos = window.OffsetOf(p);
                            return true;
                        }
                    }
                }
                pos = window.OffsetOf(p);
            }
        }

    private:
        Window& window;
    };

} // namespace

bool ReadArrayInBatches(
    const ReadSome& read, std::string_view key, const OnBatch& onBatch, std::size_t batchBytes)
{
    Window window(read, std::max<std::size_t>(batchBytes, 4096));
    Scanner scan(window);

    // The root object's members up to the array; they stay in the outline, which is parsed at the end
    // with the array left empty, so that everything around the array is judged as a whole parse would.
    if (!scan.SkipBlanks() || window.At(scan.pos) != '{')
        return false;
    ++scan.pos;
    for (;;) {
        if (!scan.SkipBlanks() || window.At(scan.pos) != '"')
            return false;
        const std::size_t keyStart = scan.pos;
        if (!scan.SkipValue())
            return false;
        const std::string_view name = window.Slice(keyStart + 1, scan.pos - 1);
        if (name.find('\\') != std::string_view::npos)
            return false; // It might decode to the key; the whole parse knows.
        const bool isKey = name == key;
        if (!scan.SkipBlanks() || window.At(scan.pos) != ':')
            return false;
        ++scan.pos;
        if (!scan.SkipBlanks())
            return false;
        if (isKey)
            break;
        if (!scan.SkipValue() || !scan.SkipBlanks() || window.At(scan.pos) != ',')
            return false;
        ++scan.pos;
    }
    if (window.At(scan.pos) != '[')
        return false;
    ++scan.pos;
    std::string outline(window.Slice(0, scan.pos));

    // The elements, in batches of about batchBytes, each parsed on its own as an array. Where a batch
    // ends is first guessed from the bytes at the end of the window (the last "}, {" between two
    // records, or at the end of the text the last ']'), and the parse of the batch proves the guess:
    // from the start of an element, a cut inside a string or inside an element leaves the batch
    // unclosed, and a ']' past the array leaves text after it, so a batch that parses was cut between
    // elements. When the guess fails, the elements are passed over one by one to find the cut, and then
    // a batch that does not parse is a damaged text.
    std::size_t batchStart = scan.pos;
    std::size_t index = 0;
    bool afterComma = false; // Only "[ ]" may hold no element: "[, 1]" and "[1, ]" are no arrays.
    std::string batchText;
    window.Keep(batchStart);
    // Where the batch stands in the whole, its elements are two levels deep (the root object, the
    // array); in the batch, one.
    const std::size_t batchDepth = MaxDepth - 1;
    auto tryBatch = [&](std::size_t to) {
        batchText.assign(1, '[');
        batchText.append(window.Slice(batchStart, to));
        batchText += ']';
        Document batch = Document::Parse(batchText, batchDepth);
        if (!batch.Ok())
            return false;
        const std::size_t count = batch.Root().Size();
        if (count == 0 && (afterComma || window.At(to) != ']'))
            return false;
        if (count > 0)
            onBatch(batch.Root(), index);
        index += count;
        return true;
    };
    for (;;) {
        const bool ended = !window.Has(batchStart + batchBytes);
        const std::string_view held = window.Slice(batchStart, window.End());
        std::size_t guess = std::string_view::npos;
        if (ended)
            guess = held.rfind(']');
        else {
            for (std::size_t brace = held.rfind('{'); brace != std::string_view::npos && brace > 0;
                 brace = held.rfind('{', brace - 1)) {
                const std::size_t comma = held.find_last_not_of(" \t\n\r", brace - 1);
                if (comma == std::string_view::npos || held[comma] != ',' || comma == 0)
                    continue;
                const std::size_t close = held.find_last_not_of(" \t\n\r", comma - 1);
                if (close != std::string_view::npos && held[close] == '}') {
                    guess = comma;
                    break;
                }
            }
        }
        std::size_t cut = guess == std::string_view::npos ? guess : batchStart + guess;
        if (cut == std::string_view::npos || !tryBatch(cut)) {
            // One element at a time, to the first comma past batchBytes or to the array's end.
            scan.pos = batchStart;
            if (!scan.SkipBlanks())
                return false;
            if (afterComma || window.At(scan.pos) != ']') {
                for (;;) {
                    const char c = window.At(scan.pos);
                    if (c == ',' || c == ']' || !scan.SkipValue() || !scan.SkipBlanks())
                        return false;
                    const char after = window.At(scan.pos);
                    if (after != ',' && after != ']')
                        return false;
                    if (after == ']' || scan.pos - batchStart >= batchBytes)
                        break;
                    ++scan.pos;
                    if (!scan.SkipBlanks())
                        return false;
                }
            }
            cut = scan.pos;
            if (!tryBatch(cut))
                return false;
        }
        if (window.At(cut) == ']') {
            scan.pos = cut + 1;
            break;
        }
        batchStart = cut + 1;
        afterComma = true;
        window.Keep(batchStart);
    }

    // The rest of the text, after the array.
    outline += ']';
    for (std::size_t from = scan.pos; window.Has(from); from = window.End()) {
        window.Keep(from);
        outline.append(window.Slice(from, window.End()));
    }
    Document whole = Document::Parse(outline);
    return whole.Ok() && whole.Root()[key].IsArray();
}

} // namespace json
