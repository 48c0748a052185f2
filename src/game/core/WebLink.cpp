// WebLink.cpp — the link check shared by the settings, the games list and the link opener.
#include "game/core/WebLink.h"

namespace platform {

namespace {
    bool StartsWithNoCase(std::string_view s, std::string_view prefix)
    {
        if (s.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = s[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    }
}

bool IsWebLink(std::string_view url)
{
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    // The authority runs to the path, query or fragment; its host is what follows any user part and
    // precedes any port, and it must not be empty.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority.substr(0, authority.rfind(':'));
    if (!host.empty() && host.front() == '[') // An IPv6 address keeps its colons.
        host = authority.substr(
            0, authority.find(']') == std::string_view::npos ? 0 : authority.find(']') + 1);
    return !host.empty();
}

} // namespace platform
