// WebLink.h — the one check of the links the game may open: plain http(s) addresses with a host.
#pragma once

#include <string_view>

namespace platform {

// True for an http or https link (the scheme in any case) whose host follows the "//", with no blank or
// control character anywhere. The settings and the games list check their links with it as they are
// read, so a link that the opener would refuse never replaces a good one; the opener checks again.
bool IsWebLink(std::string_view url);

} // namespace platform
