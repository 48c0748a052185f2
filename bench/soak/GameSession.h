// GameSession.h — one headless game as a child process, driven a step at a time: commands, then a dump.
#pragma once

#include "../common/ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace soak {

// What one step got back: the error answers of its commands (in order) and the dump that followed them.
struct StepAnswer {
    std::vector<std::string> errors;
    std::string dump; // Empty when the game ended or stopped answering.
    bool timedOut = false;
};

class GameSession {
public:
    // Starts `binary --headless <args>` with its standard error in `logFile`; Running() says whether it
    // started. The game is killed and reaped when the session ends.
    GameSession(const std::string& binary, const std::vector<std::string>& args,
        const std::filesystem::path& logFile);

    bool Running() const { return game.Running(); }
    pid_t Pid() const { return game.Pid(); }

    // Sends the commands (one per line) followed by `dump` and reads answers up to the dump. A game
    // that prints nothing for `timeout` is taken to hang.
    StepAnswer Step(const std::vector<std::string>& commands, std::chrono::milliseconds timeout);

    // Sends `quit`, closes the input and waits for the end; the exit status, or 128 + the signal.
    int Finish(std::chrono::milliseconds timeout);

    // Resident memory of the game in kB (VmRSS, or another field of /proc/PID/status); -1 if unreadable.
    long StatusKilobytes(const char* field) const { return game.StatusKilobytes(field); }

private:
    bench::ChildProcess game;
};

} // namespace soak
