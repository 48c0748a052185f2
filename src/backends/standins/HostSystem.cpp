// HostSystem.cpp — the system service of both backends.
#include "backends/standins/HostSystem.h"

namespace platform {

HostSystem::HostSystem(LinkOpener::Mode mode)
    : links(mode)
{
}

void HostSystem::Quit()
{
    if (ended)
        return;
    ended = true;
    if (onQuit)
        onQuit();
}

} // namespace platform
