// Log.cpp — fans each diagnostic line out to the installed sinks; escaping text from outside the game.
#include "game/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace platform {

namespace {
    // One installed sink, with the id that RemoveSink finds it by and the lowest level it
    // receives.
    struct Entry {
        int id;
        Log::Sink sink;
        Log::Level least;
    };
    // Built on first use, so a sink can be added even while other files' statics are being
    // initialised.
    std::vector<Entry>& Sinks()
    {
        static std::vector<Entry> sinks;
        return sinks;
    }
    // Only goes up, so the id of a removed sink is not handed to a later one.
    int nextSinkId = 1;

    // A cut never splits a character: the mark would follow half of one.
    std::string CutLine(std::string_view line)
    {
        // The line must be longer than the limit, since the byte just after the cut is read. A
        // UTF-8 character has at most three continuation bytes, so three steps back reach its
        // start, and text that is not UTF-8 cannot pull the cut back further.
        std::size_t keep = Log::MaxLineBytes;
        for (int back = 0; back < 3 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80; ++back)
            --keep;
        return std::string(line.substr(0, keep)) + " [line cut: " + std::to_string(line.size())
            + " bytes in all]";
    }

    void Write(Log::Level level, std::string_view line)
    {
        // Declared out here because the line becomes a view of it and must stay valid while the
        // sinks run.
        std::string cut;
        if (line.size() > Log::MaxLineBytes) {
            cut = CutLine(line);
            line = cut;
        }
        // Sinks run in the order they were added. A sink must not add or remove sinks from inside
        // the call, as that would change the list under this loop.
        for (auto& entry : Sinks())
            if (level >= entry.least)
                entry.sink(line);
    }

    // Besides C0, DEL and C1, this takes the characters that would break a line or reorder it on
    // display: U+2028 and U+2029, and the bidirectional marks, embeddings, overrides and isolates.
    bool IsControl(char32_t c)
    {
        return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F
            || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    }
}

void Log::Info(std::string_view line) { Write(Level::Info, line); }
void Log::Warn(std::string_view line) { Write(Level::Warn, line); }

int Log::AddSink(Sink sink, Level least)
{
    int id = nextSinkId++;
    Sinks().push_back({ id, std::move(sink), least });
    return id;
}

void Log::RemoveSink(int id)
{
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const Entry& e) { return e.id == id; });
}

void Log::RemoveAllSinks() { Sinks().clear(); }

// `at` must be inside the text. The length returned is at least 1, so a caller that steps by it
// moves on.
OutsideChar ReadOutsideChar(std::string_view text, std::size_t at)
{
    using Kind = OutsideChar::Kind;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return { IsControl(lead) ? Kind::Control : Kind::Plain, 1, lead };
    std::size_t length = 0;
    char32_t code = 0, least = 0;
    // C0 and C1 could only start overlong forms, and F5 and above only codes past U+10FFFF; these
    // and stray continuation bytes leave the length at 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    }
    // A bad sequence uses up just its first byte, so reading resumes at the next one: E2 41 gives
    // one bad byte, then a plain 'A'.
    const OutsideChar notUtf8 { Kind::NotUtf8, 1, lead };
    if (length == 0 || text.size() - at < length)
        return notUtf8;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return notUtf8;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Refuses overlong forms, such as E0 80 AF for '/' (0x2F, below 0x800), as well as surrogates
    // and codes past the last one.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return notUtf8;
    return { IsControl(code) ? Kind::Control : Kind::Plain, length, code };
}

std::string EscapeControl(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) { // Plain ASCII, by far the most of it.
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        const OutsideChar ch = ReadOutsideChar(text, i);
        char buf[16];
        if (ch.kind == OutsideChar::Kind::Plain)
            out.append(text.substr(i, ch.length));
        else if (ch.kind == OutsideChar::Kind::NotUtf8) {
            std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(ch.code));
            out += buf;
        } else if (ch.code == '\n')
            out += "\\n";
        else if (ch.code == '\t')
            out += "\\t";
        else if (ch.code == '\r')
            out += "\\r";
        else {
            // Four digits are enough, as the highest code IsControl accepts is U+2069.
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(ch.code));
            out += buf;
        }
        i += ch.length;
    }
    return out;
}

} // namespace platform
