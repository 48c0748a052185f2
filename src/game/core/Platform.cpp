// Platform.cpp — the installed services.
#include "game/core/Platform.h"

namespace platform {

namespace {
    Services installed;
}

Services& Current() { return installed; }
void Install(const Services& services) { installed = services; }

} // namespace platform

#include "game/core/Journal.h"

namespace platform {
Journal& TheJournal()
{
    static Journal journal;
    return journal;
}
} // namespace platform
