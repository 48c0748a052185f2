// Action.cpp — how many frames each driver command runs, for the bot's check that the clock keeps going.
#include "Action.h"

#include <cmath>
#include <cstdlib>

namespace soak {

long FramesOf(const std::string& command)
{
    const auto blank = command.find(' ');
    const std::string verb = command.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : command.substr(blank + 1);
    if (verb == "wait")
        return std::lround(std::strtod(rest.c_str(), nullptr) * 60);
    if (verb == "frames")
        return std::strtol(rest.c_str(), nullptr, 10);
    if (verb == "tap" || verb == "key" || verb == "start" || verb == "open")
        return 1;
    if (verb == "swipe")
        return 10;
    return 0; // dump, net, ad, focus, pref, screenshot
}

} // namespace soak
