// WholeProcess.cpp — spawning the game and reading its clock, memory and CPU figures from outside.
#include "WholeProcess.h"

#include "../GeneratedWordList.h"
#include "GameProcess.h"
#include "game/core/Json.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace bench {

namespace {

    namespace fs = std::filesystem;

    // Builds the launch options shared by the headless measurements. The fixed seed keeps the
    // random choices of one run comparable with the next, and `input` holds the command lines the
    // game is given at launch, so a caller with a complete script only has to read the answers.
    GameProcess::Options Headless(const WholeProcessSetup& setup, const fs::path& data, std::string input)
    {
        GameProcess::Options o;
        o.binary = setup.game;
        o.args = { "--headless", "--data-dir", data.string(), "--seed", "1" };
        o.logFile = setup.scratch / "whole-process.log";
        o.firstInput = std::move(input);
        return o;
    }

    // Deletes `dir` with all its contents, creates it again empty and returns it so that the call
    // can stand inside an argument list. Errors are dropped, so the returned path does not prove
    // that the directory exists. Pass only directories under scratch, since whatever lies below is
    // lost.
    fs::path Fresh(const fs::path& dir)
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        fs::create_directories(dir, ignored);
        return dir;
    }

    // A "Name:   1234 kB" line of /proc/PID/status, in MB.
    double StatusMegabytes(pid_t pid, const std::string& name)
    {
        // The process must still be running here: without a readable status file or a matching
        // line the result is -1, which callers add to their samples as it stands. Read memory
        // before Finish or Kill.
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with(name + ":")) {
                // The search included the colon, so "VmRSS" cannot match a longer name, and the
                // cut drops name and colon together. The extraction skips the padding and stops
                // before "kB": "VmRSS:   204800 kB" gives 200.
                std::istringstream fields(line.substr(name.size() + 1));
                double kilobytes = 0;
                fields >> kilobytes;
                return kilobytes / 1024.0;
            }
        return -1;
    }

    // utime + stime of /proc/PID/stat, in seconds; negative when the process is gone.
    double CpuSeconds(pid_t pid)
    {
        // A process that no longer exists has no stat file, which leaves the text empty and leads
        // to the -1 below.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        auto close = text.rfind(')'); // The command name may hold blanks; fields count from after it.
        if (close == std::string::npos)
            return -1;
        // Skips the bracket and the blank after it, so the first field read is number 3 of the
        // line. That is why the loop counts from 3 and finds utime at 14 and stime at 15.
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                utime = std::stod(field);
            if (i == 15)
                stime = std::stod(field);
        }
        // The kernel counts both in clock ticks: with 100 ticks per second, utime 250 and stime 50
        // give 3.0 seconds.
        return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }

    void SleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

    // Starts xdotool with `args` on `display`; its standard output goes to `output` when given.
    pid_t StartXdotool(
        const std::vector<std::string>& args, const std::string& display, int* output = nullptr)
    {
        std::vector<std::string> all { "xdotool" };
        all.insert(all.end(), args.begin(), args.end());
        // The spawn call wants null-terminated arrays of mutable pointers. They point into the
        // strings of `all`, so that vector must not change once this one is filled; `env` and
        // `envp` below are tied in the same way.
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // The wanted display goes in first and the inherited entry is filtered out, so the child
        // sees exactly one DISPLAY whatever the bench tool itself runs on.
        std::vector<std::string> env { "DISPLAY=" + display };
        for (char** e = environ; e && *e; ++e)
            if (!std::string_view(*e).starts_with("DISPLAY="))
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        // Close-on-exec keeps both pipe ends out of other children started meanwhile. The dup2
        // action below gives xdotool a copy on descriptor 1 that does not carry the flag.
        int out[2] = { -1, -1 };
        if (output && ::pipe2(out, O_CLOEXEC) != 0)
            return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (output)
            posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (::posix_spawnp(&pid, "xdotool", &actions, nullptr, argv.data(), envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its own write end, or reading would never reach end of file
        // after xdotool exits. The read end passes to the caller, who closes it.
        if (output) {
            ::close(out[1]);
            *output = out[0];
        }
        // The child is still running at this point; whoever takes a positive pid must wait for it,
        // or it stays behind as a zombie.
        return pid;
    }

    // Runs xdotool to its end; its standard output, or none when it failed.
    std::optional<std::string> Xdotool(const std::vector<std::string>& args, const std::string& display)
    {
        int output = -1;
        pid_t pid = StartXdotool(args, display, &output);
        if (pid < 0)
            return std::nullopt;
        // Reads up to end of file before waiting. The other way round, an xdotool that filled the
        // pipe would block on writing while the bench tool blocked on its exit.
        std::string text;
        char chunk[4096];
        for (ssize_t n; (n = ::read(output, chunk, sizeof chunk)) > 0;)
            text.append(chunk, static_cast<std::size_t>(n));
        ::close(output);
        int status = 0;
        // A signal can interrupt the wait without the child having ended, so only EINTR repeats
        // it.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::nullopt;
        return text;
    }

} // namespace

// Times `runs` starts after one uncounted one, from launch to the creation of the screenshot file,
// and into `toWritten` the time to the answer that follows it. An empty result means that the
// watch or one of the runs failed.
Samples StartToSplashFrame(const WholeProcessSetup& setup, int runs, Samples* toWritten)
{
    Samples ms;
    const fs::path data = Fresh(setup.scratch / "start");
    const fs::path shots = Fresh(setup.scratch / "shots");
    const fs::path shot = shots / "splash.png";
    // The closing query is there for its answer: a line beginning with {"pref" is taken as the
    // sign that the commands before it have been worked through.
    const std::string input = "start\nscreenshot " + shot.string() + "\npref get Sound\n";
    // The screenshot's file is created once the frame is drawn, before the PNG is encoded into it.
    int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0 || ::inotify_add_watch(watch, shots.c_str(), IN_CREATE) < 0) {
        std::cerr << "bench: cannot watch " << shots.string() << " for the screenshot\n";
        if (watch >= 0)
            ::close(watch);
        return {};
    }
    for (int run = 0; run <= runs; ++run) {
        std::error_code ignored;
        // IN_CREATE is reported only when a new name appears in the directory, so last run's
        // picture has to go or overwriting it would raise no event.
        fs::remove(shot, ignored);
        // Empties the queue so that an event left from the previous run cannot count as this run's
        // frame. The descriptor is non-blocking, so the read fails instead of waiting once nothing
        // is left.
        for (char drain[4096]; ::read(watch, drain, sizeof drain) > 0;) { }
        GameProcess game(Headless(setup, data, input));
        std::optional<Clock::time_point> drawn;
        for (auto deadline = Clock::now() + std::chrono::seconds(30); !drawn && Clock::now() < deadline;) {
            // Waits in slices of at most a second, so the 30 second deadline is checked even when
            // no event arrives.
            pollfd ready { watch, POLLIN, 0 };
            if (::poll(&ready, 1, 1000) != 1)
                continue;
            // The time is taken before the events are read and parsed, to keep that work out of
            // the figure.
            auto at = Clock::now();
            alignas(inotify_event) char events[4096];
            ssize_t n = ::read(watch, events, sizeof events);
            // One read can return several records of different length: a fixed header followed by
            // `len` bytes of padded name. The offset must advance by both parts to land on the
            // next header.
            for (ssize_t off = 0; n > 0 && off < n;) {
                auto* e = reinterpret_cast<inotify_event*>(events + off);
                if (e->len > 0 && std::string_view(e->name) == shot.filename().string())
                    drawn = at;
                off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        auto answer = game.ReadLine();
        auto written = Clock::now();
        game.Finish();
        if (!drawn || !answer || !answer->starts_with("{\"pref\"")) {
            std::cerr << "bench: the headless game did not draw its splash screen ("
                      << answer.value_or("no answer") << ")\n";
            ::close(watch);
            return {};
        }
        if (run == 0) // The first start makes the store and warms the file cache.
            continue;
        // Both figures count from the same launch time, so their difference is the time between
        // creating the picture file and receiving the answer.
        ms.Add(std::chrono::duration<double, std::milli>(*drawn - game.Started()).count());
        if (toWritten)
            toWritten->Add(std::chrono::duration<double, std::milli>(written - game.Started()).count());
    }
    ::close(watch);
    return ms;
}

// Returns the resident memory with the play screen of `level` drawn, and in `peak` the highest it
// reached up to then. Each run starts on an emptied data directory, and there is no uncounted
// first run.
Samples PlayScreenResident(const WholeProcessSetup& setup, int level, int runs, Samples* peak)
{
    Samples mb;
    const std::string shot = (setup.scratch / "play.png").string();
    const std::string input
        = "open GamePlay level " + std::to_string(level) + "\nscreenshot " + shot + "\npref get Sound\n";
    for (int run = 0; run < runs; ++run) {
        GameProcess game(Headless(setup, Fresh(setup.scratch / "resident"), input));
        auto answer = game.ReadLine();
        if (!answer || !answer->starts_with("{\"pref\"")) {
            std::cerr << "bench: the headless game did not draw the play screen ("
                      << answer.value_or("no answer") << ")\n";
            return {};
        }
        // Taken between the answer and Finish: the screen has been drawn by then and the process
        // still exists. VmRSS is the present size, VmHWM the kernel's high-water mark.
        mb.Add(StatusMegabytes(game.Pid(), "VmRSS"));
        if (peak)
            peak->Add(StatusMegabytes(game.Pid(), "VmHWM"));
        game.Finish();
    }
    return mb;
}

fs::path GeneratedLevelList(const WholeProcessSetup& setup, int levels)
{
    const fs::path dir = Fresh(setup.scratch / ("levels-" + std::to_string(levels)));
    fs::create_directories(dir / "Words_lists");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the directory is returned for a game to read.
    std::ofstream(dir / "Words_lists" / "finding-words.json", std::ios::binary) << GenerateWordList(levels);
    return dir;
}

// Opens the level page from the menu and returns the peak memory after it is drawn. `openMs`
// receives the time from tap to answer, `menuPeak` the peak before the tap. An empty `resources`
// leaves the game on its default resources.
Samples LevelPagePeak(
    const WholeProcessSetup& setup, const fs::path& resources, int runs, Samples* openMs, Samples* menuPeak)
{
    Samples mb;
    const std::string shot = (setup.scratch / "level-page.png").string();
    for (int run = 0; run < runs; ++run) {
        GameProcess::Options o
            = Headless(setup, Fresh(setup.scratch / "level-page"), "open MainMenu\npref get Sound\n");
        if (!resources.empty())
            o.args.insert(o.args.end(), { "--resources", resources.string() });
        GameProcess game(o);
        auto menu = game.ReadLine();
        // The high-water mark does not fall back, so the menu's share has to be read before the
        // tap; afterwards the two could not be told apart.
        const double beforeMb = StatusMegabytes(game.Pid(), "VmHWM");
        auto sent = Clock::now();
        game.Send("tap @LoadLevel\nframes 1\npref get Sound\n");
        auto opened = game.ReadLine();
        auto answered = Clock::now();
        // Sent only after `answered` is taken, which keeps drawing and writing the picture out of
        // `openMs`. The peak read below does include it.
        game.Send("screenshot " + shot + "\npref get Sound\n");
        auto drawn = game.ReadLine();
        if (!menu || !opened || !drawn || !menu->starts_with("{\"pref\"") || !opened->starts_with("{\"pref\"")
            || !drawn->starts_with("{\"pref\"")) {
            std::cerr << "bench: the headless game did not open the level page ("
                      << (opened ? *opened : menu.value_or("no answer")) << ")\n";
            return {};
        }
        mb.Add(StatusMegabytes(game.Pid(), "VmHWM"));
        if (openMs)
            openMs->Add(std::chrono::duration<double, std::milli>(answered - sent).count());
        if (menuPeak)
            menuPeak->Add(beforeMb);
        game.Finish();
    }
    return mb;
}

// Returns the CPU use of the idle desktop game in percent of one core, so several busy threads
// could exceed 100. Each run waits `settleSeconds` before measuring for `seconds`, optionally on
// the level page instead of the starting screen.
Samples IdleCpu(const WholeProcessSetup& setup, const std::string& display,
    const std::vector<std::string>& screenArgs, double settleSeconds, double seconds, int runs,
    const IdleOptions& extra)
{
    Samples percent;
    for (int run = 0; run < runs; ++run) {
        GameProcess::Options o;
        o.binary = setup.game;
        o.args = { "--data-dir", Fresh(setup.scratch / "idle").string() };
        o.args.insert(o.args.end(), screenArgs.begin(), screenArgs.end());
        o.logFile = setup.scratch / "idle.log";
        o.env = { "DISPLAY=" + display };
        GameProcess game(o);
        if (extra.openLevelPage) {
            std::string window;
            for (auto until = Clock::now() + std::chrono::seconds(20);
                 window.empty() && Clock::now() < until;) {
                SleepSeconds(0.1);
                auto found
                    = Xdotool({ "search", "--onlyvisible", "--pid", std::to_string(game.Pid()) }, display);
                // The search prints one window id per line; the first is used.
                if (found && !found->empty())
                    window = found->substr(0, found->find('\n'));
            }
            if (window.empty()) {
                std::cerr << "bench: the desktop game showed no window on " << display << "\n";
                return {};
            }
            SleepSeconds(1); // The menu comes up.
            // The level button of assets/screens/MainMenu.json: centred at (360, 752) of the 720 x 1280
            // layout, which the fresh 450 x 800 window shows at 0.625.
            Xdotool({ "mousemove", "--window", window, std::to_string(int(360 * 0.625)),
                        std::to_string(int(752 * 0.625)), "click", "1" },
                display);
        }
        // Start-up work, and the page change if there was one, should be over before the first CPU
        // reading.
        SleepSeconds(settleSeconds);
        double before = CpuSeconds(game.Pid());
        auto start = Clock::now();
        SleepSeconds(seconds);
        double after = CpuSeconds(game.Pid());
        // The elapsed time is measured rather than taken from `seconds`, because a sleep may last
        // longer than asked.
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        // Has to come before the kill, after which there is no memory left to read.
        double resident = StatusMegabytes(game.Pid(), "VmRSS");
        game.Kill(SIGTERM);
        if (before < 0 || after < 0) {
            std::cerr << "bench: the desktop game did not stay up on " << display << " (see "
                      << o.logFile.string() << ")\n";
            return {};
        }
        // For example, 0.05 seconds of CPU over 10 seconds of wall time is 0.5 percent.
        percent.Add((after - before) / wall * 100.0);
        if (extra.residentMb)
            extra.residentMb->Add(resident);
        // Turns the seconds back into the kernel's ticks; rounding removes the error of the
        // floating-point division. The raw count shows how coarse the percentage is: at 100 ticks
        // per second, one tick in 10 seconds is 0.1 percent.
        if (extra.ticks)
            extra.ticks->Add(std::round((after - before) * static_cast<double>(::sysconf(_SC_CLK_TCK))));
    }
    return percent;
}

// Times the way from releasing the mouse on Quit to the end of the process, over `runs` starts
// after one uncounted one. The click position works out as x = 498 * 0.625, cut to 311, and y =
// 777 * 0.625, cut to 485.
Samples QuitToProcessEnd(
    const WholeProcessSetup& setup, const std::string& display, int runs, Samples* toolStartMs)
{
    // The Quit button of assets/screens/MainMenu.json: 250 x 116 at (+138, -98) from the bottom centre of
    // the 620 x 470 card centred on the 720 x 1280 layout, which the 450 x 800 window shows at 0.625.
    const std::string x = std::to_string(int((360 + 138) * 0.625)),
                      y = std::to_string(int((640 + 235 - 98) * 0.625));
    Samples ms;
    const fs::path data = Fresh(setup.scratch / "quit");
    for (int run = 0; run <= runs; ++run) {
        GameProcess::Options o;
        o.binary = setup.game;
        o.args = { "--data-dir", data.string(), "--open", "MainMenu" };
        o.logFile = setup.scratch / "quit.log";
        o.env = { "DISPLAY=" + display };
        GameProcess game(o);
        std::string window;
        for (auto until = Clock::now() + std::chrono::seconds(20); window.empty() && Clock::now() < until;) {
            SleepSeconds(0.1);
            auto found = Xdotool({ "search", "--onlyvisible", "--pid", std::to_string(game.Pid()) }, display);
            if (found && !found->empty())
                window = found->substr(0, found->find('\n'));
        }
        if (window.empty()) {
            std::cerr << "bench: the desktop game showed no window on " << display << " (see "
                      << o.logFile.string() << ")\n";
            return {};
        }
        SleepSeconds(1); // The menu comes up.
        // Back opens the quit prompt; the keys go where the pointer is.
        Xdotool({ "mousemove", "--window", window, x, y }, display);
        Xdotool({ "key", "Escape" }, display);
        SleepSeconds(0.5);
        // The button is pressed ahead of the clock, so that only the release, which completes the
        // click, falls into the measured time.
        Xdotool({ "mousedown", "1" }, display);
        SleepSeconds(0.05);
        auto tapped = Clock::now();
        // Started without waiting for it, so that Finish is already watching for the game's end
        // while xdotool runs. The time therefore includes xdotool's own start.
        pid_t release = StartXdotool({ "mouseup", "1" }, display);
        int status = game.Finish(std::chrono::seconds(10));
        auto ended = Clock::now();
        int ignored = 0;
        // Reaps xdotool only after `ended` is taken, so its exit does not lengthen the figure.
        if (release > 0)
            ::waitpid(release, &ignored, 0);
        if (status != 0) {
            std::cerr << "bench: the desktop game did not end by its Quit button (status " << status
                      << ", see " << o.logFile.string() << ")\n";
            return {};
        }
        if (run == 0) // The first start makes the store and warms the file cache.
            continue;
        ms.Add(std::chrono::duration<double, std::milli>(ended - tapped).count());
    }
    // Measures a harmless xdotool call from start to exit, five times, as a yardstick for the
    // tool's share in the figures above. It is reached only when every run succeeded.
    if (toolStartMs)
        for (int i = 0; i < 5; ++i) {
            auto started = Clock::now();
            Xdotool({ "getmouselocation" }, display);
            toolStartMs->Add(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        }
    return ms;
}

// Picks the level whose first correct option is longest, and among equals the one with most
// correct options. If the list yields no usable level, the answer is 1.
int HeaviestPackagedLevel()
{
    std::ifstream in(LETTERLOOM_ASSETS_DIR "/Words_lists/finding-words.json", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    json::Document list = json::Document::Parse(text);
    json::Value words = list.Root()["words"];
    int best = 1;
    std::size_t letters = 0, answers = 0;
    for (std::size_t i = 0; i < words.Size(); ++i) {
        json::Value options = words[i]["correct_options"];
        // An entry without options has no first one to measure.
        if (options.Size() == 0)
            continue;
        std::size_t n = options[0].AsString().value_or("").size(), a = options.Size();
        // Length counts first: 7 letters with 3 answers beat 6 with 9, and 7 with 5 then beat 7
        // with 3. On a full tie the earlier entry stays. The length is in bytes, so a letter
        // outside ASCII counts more than once in UTF-8.
        if (n > letters || (n == letters && a > answers)) {
            best = static_cast<int>(words[i]["id"].AsInt().value_or(1));
            letters = n;
            answers = a;
        }
    }
    return best;
}

} // namespace bench
