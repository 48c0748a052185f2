// Action.h — one step of the soak bot: the driver commands it sends and what the checks need to know of it.
#pragma once

#include <string>
#include <vector>

namespace soak {

struct Action {
    std::vector<std::string> commands;
    std::string what; // For the step history.
    // The named control the step taps because the dump shows it uncovered; the driver must accept it.
    std::string control;
    bool quit = false; // Confirms the quit prompt: the game ends and the bot launches it again.
};

// Frames a driver command runs when it succeeds (the driver's clock rules); 0 for commands without frames.
long FramesOf(const std::string& command);

} // namespace soak
