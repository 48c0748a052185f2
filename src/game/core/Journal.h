// Journal.h — what happened since the last look: the lists the driver's dump reports and clears.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Recording is on wherever something reads the lists back: the headless back end (the driver's dump)
// and the web page (its own dump); the desktop game leaves it off. Services append here as they act;
// the dump prints and clears each list. Texts are kept as given; the dump escapes control characters.
struct Share {
    std::string type, subject, text, title;
};

struct Journal {
    bool recording = false;
    std::vector<std::string> log;
    std::vector<std::string> toasts;
    std::vector<std::string> links;
    std::vector<std::string> sounds;
    std::vector<std::string> adCalls;
    std::vector<Share> shares;
    std::vector<std::string> analytics; // Each a JSON object, as appended to analytics.jsonl.

    void Clear()
    {
        log.clear();
        toasts.clear();
        links.clear();
        sounds.clear();
        adCalls.clear();
        shares.clear();
        analytics.clear();
    }
};

Journal& TheJournal();

} // namespace platform
