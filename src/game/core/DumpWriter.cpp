// DumpWriter.cpp — the streaming JSON writer.
#include "game/core/DumpWriter.h"

#include "game/core/Json.h"

#include <charconv>
#include <cmath>

namespace platform {

// Opens the top-level object, so the caller starts with Key or Field and leaves the last brace to
// Finish.
DumpWriter::DumpWriter()
{
    out.reserve(4096);
    out += '{';
    first.push_back(true);
}

void DumpWriter::Separator()
{
    // The value after a key takes no comma, since Key has already placed one for the pair. Key a,
    // Int 1, Key b gives {"a":1,"b": with the one comma written by the second Key.
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!first.empty()) {
        if (!first.back())
            out += ',';
        first.back() = false;
    }
}

void DumpWriter::Key(std::string_view key)
{
    Separator();
    WriteString(key);
    out += ':';
    afterKey = true;
}

void DumpWriter::BeginObject()
{
    Separator();
    out += '{';
    first.push_back(true);
}

void DumpWriter::EndObject()
{
    out += '}';
    first.pop_back();
}

void DumpWriter::BeginArray()
{
    Separator();
    out += '[';
    first.push_back(true);
}

void DumpWriter::EndArray()
{
    out += ']';
    first.pop_back();
}

void DumpWriter::Null()
{
    Separator();
    out += "null";
}

void DumpWriter::Bool(bool v)
{
    Separator();
    out += v ? "true" : "false";
}

void DumpWriter::Int(std::int64_t v)
{
    Separator();
    out += std::to_string(v);
}

void DumpWriter::Double(double v)
{
    Separator();
    // JSON has no NaN or infinity, so both become null.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    // Whole values print as plain integers: 100000.0 gives 100000, where the shortest form would
    // be 1e+05. The bound also keeps the cast within the 64-bit range.
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        out += std::to_string(static_cast<std::int64_t>(v));
        return;
    }
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, ec == std::errc() ? end : buf);
}

void DumpWriter::String(std::string_view v)
{
    Separator();
    WriteString(v);
}

void DumpWriter::WriteString(std::string_view v) { out += json::Quote(v); }

void DumpWriter::Raw(std::string_view json)
{
    Separator();
    // Copied unchecked and unescaped, so the caller must pass one complete JSON value.
    out += json;
}

void DumpWriter::StringList(std::string_view key, const std::vector<std::string>& items)
{
    Key(key);
    BeginArray();
    for (auto& s : items)
        String(s);
    EndArray();
}

std::string DumpWriter::Finish()
{
    while (!first.empty()) {
        out += '}';
        first.pop_back();
    }
    // The buffer is moved out, so the writer is spent after this call.
    return std::move(out);
}

} // namespace platform
