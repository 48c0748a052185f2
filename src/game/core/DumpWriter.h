// DumpWriter.h — a streaming JSON writer for the driver's state dump.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes one JSON object member by member; commas are placed for the caller. Texts are escaped as
// json::Quote does: control characters (C0, DEL, C1, bidirectional controls, the line and paragraph
// separators) as \n, \t, \uXXXX and bytes that are not UTF-8 as \u00XX, so a dump is always one valid
// UTF-8 line. Doubles are written in their shortest round-trip form.
class DumpWriter {
public:
    DumpWriter();
    void Key(std::string_view key);
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Null();
    void Bool(bool v);
    void Int(std::int64_t v);
    void Double(double v);
    void String(std::string_view v);
    // A value that is already JSON text (for example a line of analytics output).
    void Raw(std::string_view json);

    template <class T>
    void Field(std::string_view key, const T& v)
    {
        Key(key);
        Put(v);
    }
    void Field(std::string_view key, const char* v)
    {
        Key(key);
        String(v);
    }
    void StringList(std::string_view key, const std::vector<std::string>& items);

    // The finished text; ends the top-level object the constructor began.
    std::string Finish();

private:
    void Put(bool v) { Bool(v); }
    void Put(int v) { Int(v); }
    void Put(std::int64_t v) { Int(v); }
    void Put(std::size_t v) { Int(static_cast<std::int64_t>(v)); }
    void Put(double v) { Double(v); }
    void Put(float v) { Double(v); }
    void Put(const std::string& v) { String(v); }
    void Put(std::string_view v) { String(v); }
    void Separator();
    void WriteString(std::string_view v);
    std::string out;
    std::vector<bool> first; // One entry per open object or array: nothing written in it yet.
    bool afterKey = false;
};

} // namespace platform
