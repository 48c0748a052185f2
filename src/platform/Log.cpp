// Log.cpp — fans each diagnostic line out to the installed sinks.
#include "platform/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace platform {

namespace {
    struct Entry {
        int id;
        Log::Sink sink;
        Log::Level least;
    };
    std::vector<Entry>& Sinks()
    {
        // Built on first use, so a sink can be added even while other files' globals are being set
        // up.
        static std::vector<Entry> sinks;
        return sinks;
    }
    int nextSinkId = 1;

    void Write(Log::Level level, std::string_view line)
    {
        // Sinks run in the order they were added, on the calling thread. The comparison relies on
        // Info being declared before Warn.
        for (auto& entry : Sinks())
            if (level >= entry.least)
                entry.sink(line);
    }
}

void Log::Info(std::string_view line) { Write(Level::Info, line); }
void Log::Warn(std::string_view line) { Write(Level::Warn, line); }

int Log::AddSink(Sink sink, Level least)
{
    // Ids count up and are not reused after a removal, so an old id cannot remove a newer sink.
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

std::string EscapeControl(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Unsigned, so bytes of 0x80 and above in UTF-8 text do not turn negative and pass for control
    // characters.
    for (unsigned char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

} // namespace platform
