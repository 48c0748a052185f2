// SoakBot.cpp — plays the headless game through the driver for many levels, checking every invariant after
// every step; on a violation it prints the step history and the commands that reproduce it, and fails.
//
//   letterloom-soak --game PATH [--levels N] [--seed K|random] [--faults MODE] [--max-seconds S]
//                   [--stall-steps N] [--history N] [--data-dir DIR] [--keep] [--no-quit] [--memory]
//                   [--no-taps-while-leaving]
//
// MODE is none, nofill, failshow, latency, flap, mixed, or a "+"-joined list (nofill+flap). The game runs
// with --seed K (K+1, K+2 ... after each relaunch), so a run repeats exactly; commands.txt in the data
// directory holds what each launch was sent, to be fed to `letterloom --headless` again.
#include "AdFaults.h"
#include "Checker.h"
#include "GameSession.h"
#include "Policy.h"
#include "RecordRules.h"
#include "ScreenMap.h"
#include "Snapshot.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace soak;

namespace {

using Clock = std::chrono::steady_clock;

// Holds what ReadOptions found, with the defaults for options that were not given. Bot takes a
// copy, so its later changes do not reach main.
struct Options {
    std::string game;
    int levels = 30;
    std::uint64_t seed = 1;
    AdFaults faults;
    double maxSeconds = 0; // 0: no limit.
    long stallSteps = 600;
    std::size_t history = 60;
    // Left empty, it makes main create a temporary directory, which is removed after a good run
    // unless --keep is given.
    fs::path dataDir;
    bool keep = false, allowQuit = true, memory = false, tapsWhileLeaving = true;
};

const char* Usage
    = "usage: letterloom-soak --game PATH [--levels N] [--seed K|random] [--faults MODE] [--max-seconds S]\n"
      "                       [--stall-steps N] [--history N] [--data-dir DIR] [--keep] [--no-quit]\n"
      "                       [--memory] [--no-taps-while-leaving]\n"
      "  MODE: none, nofill, failshow, latency, flap, mixed, or a '+'-joined list\n";

// None for an unknown option, a missing value, a bad fault mode, no game or fewer than one level.
// If an option is repeated, the last one counts.
std::optional<Options> ReadOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i past the value it takes, so the loop does not read that value as an option. At
        // the end of the arguments it takes nothing.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string(argv[++i]);
        };
        // The flags are tested first. Whatever else comes must have a value, which the assignment
        // in the middle of the chain fetches for the branches below it.
        std::optional<std::string> v;
        if (a == "--keep")
            o.keep = true;
        else if (a == "--no-quit")
            o.allowQuit = false;
        else if (a == "--memory")
            o.memory = true;
        else if (a == "--taps-while-leaving") // The default; kept so that older command lines run.
            o.tapsWhileLeaving = true;
        else if (a == "--no-taps-while-leaving")
            o.tapsWhileLeaving = false;
        else if (!(v = value()))
            return std::nullopt;
        else if (a == "--game")
            o.game = *v;
        else if (a == "--levels")
            o.levels = std::atoi(v->c_str());
        else if (a == "--seed" && *v == "random") {
            // A fresh seed each run (printed at the start, so that a failure can be replayed).
            std::random_device device;
            // The remainder plus 1 gives a seed from 1 to 1000000000, short enough to type again
            // for a replay.
            o.seed = (static_cast<std::uint64_t>(device()) << 20 ^ device()) % 1000000000 + 1;
        } else if (a == "--seed")
            o.seed = std::strtoull(v->c_str(), nullptr, 10);
        else if (a == "--max-seconds")
            o.maxSeconds = std::atof(v->c_str());
        else if (a == "--stall-steps")
            o.stallSteps = std::atol(v->c_str());
        else if (a == "--history")
            o.history = static_cast<std::size_t>(std::atol(v->c_str()));
        else if (a == "--data-dir")
            o.dataDir = *v;
        else if (a == "--faults") {
            auto f = AdFaults::Parse(*v);
            if (!f)
                return std::nullopt;
            o.faults = *f;
        } else
            return std::nullopt;
    }
    // atoi gives 0 for text that is not a number, so "--levels abc" is refused here too.
    if (o.game.empty() || o.levels < 1)
        return std::nullopt;
    return o;
}

// One line per step for the history: where the game stood after it.
std::string Summary(const Snapshot& s, const ScreenMap& map)
{
    std::ostringstream out;
    out << "frame " << s.frame << " " << s.screen.value_or("-");
    if (s.ended)
        out << " ended";
    const std::string cover = map.TopCover(s);
    if (!cover.empty())
        out << " [" << cover << "]";
    if (s.ads && s.ads->showing)
        out << " ad:" << *s.ads->showing;
    if (s.screen == std::optional<std::string>("GamePlay") && s.play) {
        const auto& p = *s.play;
        // Found so far is the answers less those still to show: 5 answers with 2 to show print
        // "3/5". The min keeps the unsigned difference from wrapping if the second list is longer.
        out << " L" << s.level << " "
            << (p.answers.size() - std::min(p.answers.size(), p.answersToShow.size())) << "/"
            << p.answers.size() << " q=";
        // A letter in use is followed by "x" and a selected one by "*"; an empty answer slot
        // prints as "_".
        for (const auto& q : s.question)
            out << q.letter << (q.state == "used" ? "x" : q.state == "selected" ? "*" : "");
        out << " a=";
        for (const auto& a : s.answer)
            out << (a.letter.empty() ? "_" : a.letter);
        if (p.isPaused)
            out << " paused";
        if (p.isBlinking || p.isRemoving)
            out << " returning";
        out << " hints " << p.HintsGiven;
    }
    if (s.menu && s.screen == std::optional<std::string>("MainMenu"))
        out << " next " << s.nextLevel;
    return out.str();
}

// Run drives the loop: the policy picks an action from the last snapshot, FaultCommands may put
// fault commands before it, and Step sends the lot, reads the dump and has it checked. Launch
// starts a game process and sends its first commands through Step as well. A failure goes through
// TellFailure and ends the run.
class Bot {
public:
    // The checker and the policy are built from the members options and map, so those two must
    // stay declared before them. The seed is spread by different factors, so that the policy and
    // the faults draw from separate streams: seed 1 gives 7936 and 104732. Changing a factor
    // changes what an old seed replays.
    Bot(Options o, ScreenMap m, std::map<int, std::vector<std::string>> levels)
        : options(std::move(o))
        , map(std::move(m))
        , checker(map, std::move(levels), options.stallSteps)
        , policy(map, options.seed * 7919 + 17, options.faults, options.allowQuit, options.tapsWhileLeaving)
        , faultRng(options.seed * 104729 + 3)
        , faults(options.faults)
    {
        checker.SetFaults(faults);
    }

    int Run();

private:
    bool Launch();
    bool Step(const Action& action);
    void Violations(const std::vector<std::string>& found);
    void TellFailure(const std::string& why);
    std::vector<std::string> FaultCommands(const Snapshot& s);

    Options options;
    ScreenMap map;
    Checker checker;
    Policy policy;
    std::mt19937_64 faultRng;
    AdFaults faults;

    // Replaced on each launch. A game that quit is first waited for with Finish in Run.
    std::unique_ptr<GameSession> game;
    int launches = 0;
    long line = 0; // The last command line the running game was sent.
    std::ofstream commands;
    // State after the latest good step. It is empty while a launch is under way, so nothing is
    // compared across two processes by the ordinary check.
    std::optional<Snapshot> last;
    std::deque<std::string> history;
    long steps = 0;
    // quitAsked is set when the policy asks for a quit and cleared before the next launch. In
    // between, Step accepts that the game has ended.
    bool failed = false, quitAsked = false;
    // In the game's unscaled seconds, not wall time, so flaps fall at the same place in a replay.
    double nextFlapAt = 0;
    // The state of the net as the bot last set it; it must change together with the "net"
    // commands.
    bool netUp = true;
    long rssStart = -1, rssEnd = -1, peakEnd = -1;
    std::vector<long> rssAtWins; // VmRSS (kB) when each level was won, on the play screen.
    std::map<std::string, long> used; // How often each operation or driver command was used.
    Clock::time_point started = Clock::now();
};

bool Bot::Launch()
{
    ++launches;
    // Error messages give line numbers of the running process, so a new one starts the count
    // again.
    line = 0;
    const fs::path log = options.dataDir / ("game-" + std::to_string(launches) + ".log");
    // With seed 5 the third launch gets seed 7. The same sum goes into commands.txt below, so the
    // two must be changed together.
    game = std::make_unique<GameSession>(options.game,
        std::vector<std::string> { "--data-dir", options.dataDir.string(), "--seed",
            std::to_string(options.seed + static_cast<std::uint64_t>(launches) - 1) },
        log);
    if (!game->Running()) {
        TellFailure("the game did not start: " + options.game);
        return false;
    }
    commands << "# launch " << launches << ": letterloom --headless --data-dir " << options.dataDir.string()
             << " --seed " << options.seed + static_cast<std::uint64_t>(launches) - 1 << "\n";
    Action first;
    first.commands = { "net wifi" };
    // A new process knows nothing of earlier commands, so a no-fill fault in force is sent again.
    // Under mixed faults this is the current mix, not the one from the command line.
    if (faults.noFill)
        first.commands.push_back("ad fill off");
    if (faults.hugeLatency)
        first.commands.push_back("ad latency 600");
    // The faults come before "start", so they hold from the game's first moment.
    first.commands.insert(first.commands.end(), { "start", "wait 1" });
    first.what = "launch " + std::to_string(launches);
    // Matches the "net wifi" sent above; the first flap is due when the new game's unscaled time
    // reaches flapSeconds.
    netUp = true;
    nextFlapAt = faults.flapSeconds;
    // Keeps the old game's final state for CheckRelaunch, then clears last, so that Step passes
    // the checker no previous snapshot and looks up no tap in a screen that is gone.
    const std::optional<Snapshot> before = last;
    last.reset();
    checker.Relaunched();
    if (!Step(first))
        return false;
    // On the first launch there is no earlier state to compare. Later the two snapshots show
    // whether what the old game stored has come through.
    if (before && last && launches > 1) {
        auto kept = checker.CheckRelaunch(*before, *last);
        if (!kept.empty()) {
            Violations(kept);
            return false;
        }
    }
    return true;
}

// Returns the commands to send before the next action, often none. Under mixed faults it also
// changes the bot's own faults and tells the checker and the policy, which must know what to
// expect.
std::vector<std::string> Bot::FaultCommands(const Snapshot& s)
{
    std::vector<std::string> out;
    // steps counts the steps already made, so a new mix is drawn after steps 40, 80 and so on.
    if (faults.mixed && steps % 40 == 0) {
        // Another mix of faults for the next stretch of play; huge latency is kept short enough to end.
        std::uniform_int_distribution<int> coin(0, 3);
        AdFaults next;
        // Must be carried over, or this first mix would also be the last.
        next.mixed = true;
        next.noFill = coin(faultRng) == 0;
        next.failShow = coin(faultRng) == 0;
        next.flap = coin(faultRng) == 0;
        const bool slow = coin(faultRng) == 0;
        out.push_back(next.noFill ? "ad fill off" : "ad fill on");
        out.push_back(slow ? "ad latency 20" : "ad latency 1");
        // Without flapping nothing would bring the net back later, so a net left down by the old
        // mix is restored now.
        if (!next.flap && !netUp) {
            out.push_back("net wifi");
            netUp = true;
        }
        next.flapSeconds = faults.flapSeconds;
        faults = next;
        checker.SetFaults(faults);
        policy.SetFailShow(faults.failShow);
        // Counts a full interval from now, so a new mix does not inherit a flap that was due under
        // the old one.
        nextFlapAt = s.unscaledTime + faults.flapSeconds;
    }
    // Each flap turns the net over and sets the next time from now, so a long step that passes
    // several due times causes one flap, not a burst.
    if (faults.flap && s.unscaledTime >= nextFlapAt) {
        netUp = !netUp;
        out.push_back(netUp ? "net wifi" : "net none");
        nextFlapAt = s.unscaledTime + faults.flapSeconds;
    }
    return out;
}

// Sends one action and judges the result. False means that the failure has already been told, so
// callers just stop. On success last holds the new snapshot.
bool Bot::Step(const Action& action)
{
    ++steps;
    for (const auto& c : action.commands) {
        // Written before the game gets the commands, so those of a step that hangs or crashes are
        // in the file too.
        commands << c << "\n";
        // The operation is looked up in the snapshot from before the step, which is the screen the
        // tap was chosen for.
        const std::string op = last && c.starts_with("tap ") ? map.OperationOf(*last, c.substr(4)) : "";
        if (!op.empty())
            ++used[op];
        else if (c.starts_with("tap ") || c.starts_with("key ") || c.starts_with("ad ")
            || c.starts_with("net ") || c.starts_with("swipe ") || c.starts_with("focus "))
            ++used[c.substr(0, c.find(' ', c.find(' ') + 1))];
    }
    commands << "dump\n";
    const long firstLine = line + 1;
    line += static_cast<long>(action.commands.size()) + 1;
    StepAnswer answer = game->Step(action.commands, std::chrono::seconds(60));
    StepErrors errors;
    for (const auto& e : answer.errors) {
        long at = 0;
        // An error with no line number, or with one outside this step's commands, such as that of
        // the dump, goes to unplaced instead of being blamed on a command.
        if (std::sscanf(e.c_str(), "error: line %ld:", &at) == 1 && at >= firstLine
            && at < firstLine + static_cast<long>(action.commands.size()))
            errors.byCommand[static_cast<std::size_t>(at - firstLine)] = e;
        else
            errors.unplaced.push_back(e);
    }
    std::string entry = "#" + std::to_string(steps) + " " + action.what;
    for (const auto& [i, e] : errors.byCommand)
        entry += "\n      -> " + e;
    // No dump means no state to check. The entry joins the history first, so the step that stopped
    // the game is in the report.
    if (answer.dump.empty()) {
        history.push_back(entry);
        TellFailure(answer.timedOut ? "the game stopped answering for 60 s (a hang or a spin)"
                                    : "the game died (see its log below)");
        return false;
    }
    std::string error;
    std::optional<Snapshot> now = Snapshot::Read(answer.dump, error);
    if (!now) {
        history.push_back(entry);
        TellFailure(error);
        return false;
    }
    entry += "\n      " + Summary(*now, map);
    history.push_back(entry);
    // Trimmed after the push, so the newest step is among those kept when the limit is at least 1.
    while (history.size() > options.history)
        history.pop_front();
    // The first step of a launch has no state before it, which the checker is told with a null
    // pointer.
    auto found = checker.Check(last ? &*last : nullptr, *now, action, errors);
    if (now->ended && !quitAsked)
        found.push_back("ended: the game ended without a confirmed quit");
    if (!found.empty()) {
        last = std::move(now);
        Violations(found);
        return false;
    }
    if (options.memory && now->screen == std::optional<std::string>("GamePlay")) {
        // The -1 marks "not measured yet", so the first step that ends on the play screen sets the
        // starting value.
        if (rssStart < 0)
            rssStart = game->StatusKilobytes("VmRSS");
        // At most one sample a step, taken when the wins are ahead of the samples, so the sample
        // at index i stands for win i + 1.
        if (checker.Wins() > static_cast<int>(rssAtWins.size()))
            rssAtWins.push_back(game->StatusKilobytes("VmRSS"));
    }
    last = std::move(now);
    return true;
}

void Bot::Violations(const std::vector<std::string>& found)
{
    std::ostringstream why;
    for (const auto& f : found)
        why << "\n  " << f;
    TellFailure("invariants broken after step " + std::to_string(steps) + ":" + why.str());
}

// Marks the run as failed and prints what is needed to replay it: the seed, the faults asked for,
// the recent steps and the end of the game's log. It does not stop anything itself; the callers
// return.
void Bot::TellFailure(const std::string& why)
{
    failed = true;
    std::cerr << "\nsoak: FAILED (seed " << options.seed << ", faults " << options.faults.Name()
              << "): " << why << "\n";
    std::cerr << "\nsoak: the last " << history.size() << " steps:\n";
    for (const auto& h : history)
        std::cerr << "  " << h << "\n";
    // The report points to commands.txt, so what is still buffered must reach the file first.
    commands.flush();
    // Must be built just as in Launch, or the report would show no log.
    const fs::path log = options.dataDir / ("game-" + std::to_string(launches) + ".log");
    std::ifstream in(log);
    std::deque<std::string> tail;
    for (std::string l; std::getline(in, l);) {
        // Reads the log through but holds no more than its last 40 lines, so a long log does not
        // fill memory.
        tail.push_back(l);
        if (tail.size() > 40)
            tail.pop_front();
    }
    std::cerr << "\nsoak: the end of the game's log (" << log.string() << "):\n";
    for (const auto& l : tail)
        std::cerr << "  | " << l << "\n";
    std::cerr << "\nsoak: the commands of every launch are in " << (options.dataDir / "commands.txt").string()
              << "; the data directory is kept\n";
    options.keep = true;
}

// Gives the exit status: 1 for a failure, 0 for the levels won or the time limit reached. Even at
// the time limit the game must still finish with status 0.
int Bot::Run()
{
    std::printf("soak: seed %llu, faults %s, up to %d levels (replay with --seed %llu)\n",
        static_cast<unsigned long long>(options.seed), options.faults.Name().c_str(), options.levels,
        static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);
    // Opened once for the run, so later launches add to the same file, each under its "# launch"
    // line.
    commands.open(options.dataDir / "commands.txt");
    if (!Launch())
        return 1;
    bool timeUp = false;
    // last has a value here, since a launch that succeeds leaves the snapshot of its first step.
    while (!failed && checker.Wins() < options.levels) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        if (options.maxSeconds > 0 && elapsed > options.maxSeconds) {
            timeUp = true;
            break;
        }
        if (last->ended) {
            // The quit prompt was confirmed: the game ends cleanly, and its store carries on.
            const int status = game->Finish(std::chrono::seconds(60));
            if (status != 0) {
                TellFailure(
                    "the game ended with status " + std::to_string(status) + " after a confirmed quit");
                break;
            }
            // Cleared before the launch, or an unasked end of the new game would pass for the quit
            // of the old one.
            quitAsked = false;
            if (!Launch())
                break;
            continue;
        }
        Action action = policy.Next(*last);
        std::vector<std::string> extra = FaultCommands(*last);
        if (!extra.empty()) {
            // Put into the action itself, so the positions that Step gives to errors match the
            // list the checker sees.
            action.commands.insert(action.commands.begin(), extra.begin(), extra.end());
            std::string what;
            for (const auto& e : extra)
                what += e + ", ";
            action.what = what + action.what;
        }
        // Set before the step, because the game may end within it and Step reads the flag straight
        // afterwards.
        if (action.quit)
            quitAsked = true;
        if (!Step(action))
            break;
    }
    if (failed)
        return 1;
    // Read before Finish, while the process still exists to be asked.
    rssEnd = game->StatusKilobytes("VmRSS");
    peakEnd = game->StatusKilobytes("VmHWM");
    const double gameSeconds = last ? last->unscaledTime : 0;
    // Given longer than a step, as the exit also includes the sanitizer's leak check where the
    // game is built with one.
    const int status = game->Finish(std::chrono::seconds(120));
    if (status != 0) {
        TellFailure("the game ended with status " + std::to_string(status)
            + " (a sanitizer report or a leak is at the end of its log)");
        return 1;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf(
        "soak: %d levels won in %ld steps, %d launch(es), %.1f s of game time in the last launch, %.1f s\n",
        checker.Wins(), steps, launches, gameSeconds, wall);
    std::printf("soak: faults %s; %ld rewards paid out, %ld banner requests\n", options.faults.Name().c_str(),
        checker.Rewards(), checker.BannerLoads());
    std::string counts;
    for (const auto& [what, n] : used)
        counts += " " + what + " " + std::to_string(n) + ",";
    // Drops the last comma. The text is not empty, because each launch sends "net wifi", which is
    // counted.
    counts.pop_back();
    std::printf("soak: used:%s\n", counts.c_str());
    if (options.memory) {
        auto mb = [](long kb) { return static_cast<double>(kb) / 1024.0; };
        std::printf(
            "soak: resident memory of the game (VmRSS): %.1f MB on the first board, %.1f MB at the end; "
            "peak (VmHWM) %.1f MB\n",
            mb(rssStart), mb(rssEnd), mb(peakEnd));
        if (!rssAtWins.empty()) {
            std::string line;
            const std::size_t n = rssAtWins.size();
            // Picks five samples spread over the run. With 10 wins the indices are 0, 2, 5, 7 and
            // 9, printed as levels 1, 3, 6, 8 and 10; min holds the last one inside the vector.
            // With fewer than five wins some are repeated.
            for (std::size_t k = 0; k <= 4; ++k) {
                const std::size_t i = std::min(n - 1, k * n / 4);
                char part[64];
                std::snprintf(
                    part, sizeof part, "%s level %zu: %.1f MB", k ? "," : "", i + 1, mb(rssAtWins[i]));
                line += part;
            }
            std::printf("soak: VmRSS on winning%s\n", line.c_str());
        }
    }
    if (timeUp)
        std::printf("soak: stopped at the time limit of %.0f s before %d levels\n", options.maxSeconds,
            options.levels);
    return 0;
}

} // namespace

// Returns 2 when the run cannot be set up, and otherwise what Run gives. The layouts and the word
// list are read before a directory is made, so a failure there leaves nothing behind.
int main(int argc, char** argv)
{
    auto options = ReadOptions(argc, argv);
    if (!options) {
        std::cerr << Usage;
        return 2;
    }
    // A sanitizer report in the game must end it at once, so the bot sees the failure where it happened.
    setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1", 0);
    // The closing 0 leaves a value that is already in the environment, so the caller's own
    // sanitizer options win.
    setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);

    std::string error;
    auto map = ScreenMap::Load(fs::path(LETTERLOOM_ASSETS_DIR) / "screens", error);
    if (!map) {
        std::cerr << "soak: " << error << "\n";
        return 2;
    }
    auto levels = ReadLevels(fs::path(LETTERLOOM_ASSETS_DIR) / "Words_lists" / "finding-words.json");
    // An unreadable list comes back empty, and without answers there is nothing to check the
    // records against.
    if (levels.empty()) {
        std::cerr << "soak: cannot read the word list\n";
        return 2;
    }
    bool madeDir = false;
    if (options->dataDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "letterloom-soak-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in place, so it needs the writable buffer,
        // and pattern then holds the real path.
        if (!mkdtemp(pattern.data())) {
            std::cerr << "soak: cannot make a data directory\n";
            return 2;
        }
        options->dataDir = pattern;
        madeDir = true;
    } else
        fs::create_directories(options->dataDir);

    // The options are copied, not moved, because they are read again below; the map and the levels
    // are not needed here any more.
    Bot bot(*options, std::move(*map), std::move(levels));
    const int status = bot.Run();
    // Removes just a directory made here, and after a good run. One named with --data-dir is left
    // alone, and a failed run keeps its logs and commands.
    if (status == 0 && madeDir && !options->keep)
        fs::remove_all(options->dataDir);
    return status;
}
