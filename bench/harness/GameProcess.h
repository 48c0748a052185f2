// GameProcess.h — the game as a child process for the bench tool: the helper the soak bot shares.
#pragma once

#include "../common/ChildProcess.h"

namespace bench {

using GameProcess = ChildProcess;

} // namespace bench
