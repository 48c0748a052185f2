// FuzzSupport.h — what every fuzz target shares: the one-line log check and an in-memory resource store.
#pragma once

#include "game/core/Log.h"
#include "game/core/ResourceStore.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

namespace fuzz {

// The log promises one line per call, with text from outside the game escaped: a control character in
// a line (a newline from a damaged file's key, say) would split or garble what tests and players read,
// a C1 control or a line separator splits a line reader too, a bidirectional control makes a line read
// otherwise than it is written, and a byte that is not UTF-8 is no text at all. Installed once per
// process; a bad line aborts, which the fuzzer reports as a crash with the input.
inline const char* LogLineFault(std::string_view line)
{
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c == 0x7f)
            return "a control character";
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        if (length == 0 || c > 0xf4 || i + length > line.size())
            return "a byte that is not UTF-8";
        char32_t code = c & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(line[i + k]);
            if ((next & 0xc0) != 0x80)
                return "a byte that is not UTF-8";
            code = (code << 6) | (next & 0x3f);
        }
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10ffff))
            || (code >= 0xd800 && code <= 0xdfff))
            return "a byte that is not UTF-8";
        if (code >= 0x80 && code <= 0x9f)
            return "a C1 control";
        if (code == 0x200e || code == 0x200f || code == 0x061c || (code >= 0x202a && code <= 0x202e)
            || (code >= 0x2066 && code <= 0x2069))
            return "a bidirectional control";
        if (code == 0x2028 || code == 0x2029)
            return "a line separator";
        i += length;
    }
    return nullptr;
}

inline void CheckLogLines()
{
    static const int sink = platform::Log::AddSink([](std::string_view line) {
        if (const char* fault = LogLineFault(line)) {
            std::fprintf(
                stderr, "fuzz: log line with %s: %.*s\n", fault, static_cast<int>(line.size()), line.data());
            std::abort();
        }
    });
    (void)sink;
}

// Serves fixed texts by path; nothing else exists in it.
class MemoryResourceStore final : public platform::ResourceStore {
public:
    std::map<std::string, std::string, std::less<>> texts;

    std::optional<std::string_view> GetText(std::string_view path) override
    {
        auto it = texts.find(path);
        if (it == texts.end())
            return std::nullopt;
        return std::string_view(it->second);
    }
    std::optional<std::string> Locate(std::string_view) override { return std::nullopt; }
    std::vector<std::string> List(std::string_view) override { return {}; }
};

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return { reinterpret_cast<const char*>(data), size };
}

// Stops the run at a broken promise of the code under test (not a crash of its own).
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "fuzz: check failed at %s:%d: %s\n", __FILE__, __LINE__, #condition);       \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

} // namespace fuzz
