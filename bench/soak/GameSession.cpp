// GameSession.cpp — the headless game stepped through its driver: commands, then the dump they led to.
#include "GameSession.h"

#include <utility>

namespace soak {

namespace {

    bench::ChildProcess::Options Headless(
        const std::string& binary, const std::vector<std::string>& args, const std::filesystem::path& logFile)
    {
        bench::ChildProcess::Options o;
        o.binary = binary;
        o.args = { "--headless" };
        o.args.insert(o.args.end(), args.begin(), args.end());
        o.logFile = logFile;
        return o;
    }

} // namespace

GameSession::GameSession(
    const std::string& binary, const std::vector<std::string>& args, const std::filesystem::path& logFile)
    : game(Headless(binary, args, logFile))
{
}

StepAnswer GameSession::Step(const std::vector<std::string>& commands, std::chrono::milliseconds timeout)
{
    StepAnswer answer;
    std::string text;
    for (const auto& c : commands)
        text += c + '\n';
    // Sending `dump` last in the same text makes its answer the end mark of the step: whatever
    // arrives before it belongs to the commands.
    text += "dump\n";
    if (!game.Send(text))
        return answer;
    // The deadline is fixed once for the whole step, so a stream of error lines does not extend
    // it.
    const auto deadline = bench::Clock::now() + timeout;
    while (auto line = game.ReadLine(deadline)) {
        // A line that opens with a brace is taken as the dump and ends the step; other lines are
        // kept as errors in arrival order.
        if (line->starts_with("{")) {
            answer.dump = std::move(*line);
            return answer;
        }
        answer.errors.push_back(std::move(*line));
    }
    // Reached only without a dump: output still open means the game went silent, closed output
    // means it ended.
    answer.timedOut = game.OutputOpen();
    return answer;
}

int GameSession::Finish(std::chrono::milliseconds timeout)
{
    game.Send("quit\n");
    return game.Finish(timeout); // Answers after quit are not expected; they are dropped.
}

} // namespace soak
