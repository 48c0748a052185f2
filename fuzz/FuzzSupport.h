// FuzzSupport.h — what every fuzz target shares: the one-line log check and an in-memory resource store.
#pragma once

#include "platform/Log.h"
#include "platform/ResourceStore.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace fuzz {

// The log promises one line per call, with text from outside the game escaped: a control character in
// a line (a newline from a damaged file's key, say) would split or garble what tests and players read.
// Installed once per process; a bad line aborts, which the fuzzer reports as a crash with the input.
inline void CheckLogLines()
{
    static const int sink = platform::Log::AddSink([](std::string_view line) {
        for (unsigned char c : line) {
            if (c < 0x20 || c == 0x7f) {
                std::fprintf(stderr, "fuzz: log line with control character 0x%02x: %.*s\n", c,
                    static_cast<int>(line.size()), line.data());
                std::abort();
            }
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
