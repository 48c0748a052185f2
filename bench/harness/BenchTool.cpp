// BenchTool.cpp — bench/run's measuring tool: `table` prints every budget with its median, spread and
// verdict; `durability` kills the playing game again and again and checks what its store kept.
#include "BenchmarkResults.h"
#include "BudgetTable.h"
#include "CrashDurability.h"
#include "WholeProcess.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Turns a command line into one of two long measuring jobs and prints a plain-text report. The
// arguments are parsed into a name-to-text map that both jobs read with their own defaults. The
// table job gathers budget rows from benchmark results and from runs of the whole game, and prints
// them together once the measuring is over. The durability job hands its options to the crash test
// and summarises what comes back. Progress and usage go to standard error and results to standard
// output, so the report can be redirected on its own.
const char* const kUsage
    = "usage: letterloom-benchtool table --game BIN --bench BIN [--scratch DIR] [--repetitions N]\n"
      "                                   [--runs N] [--display :N] [--idle-runs N]\n"
      "                                   [--idle-seconds S] [--quit-runs N] [--report FILE]\n"
      "       letterloom-benchtool durability --game BIN [--scratch DIR] [--runs N] [--seed N]\n"
      "                                   [--max-words N] [--offline] [--verbose]\n";

// --name value pairs and bare --flags.
struct Arguments {
    // Keys are stored without their leading dashes. A bare flag is stored as "1", so Has is the
    // way to test it. Unknown names are kept as well and simply never asked for, so a misspelt
    // option leaves the default in force.
    std::map<std::string, std::string> values;
    bool Has(const std::string& name) const { return values.count(name) > 0; }
    std::string Text(const std::string& name, const std::string& otherwise = "") const
    {
        auto it = values.find(name);
        return it == values.end() ? otherwise : it->second;
    }
    // The default applies only when the option is absent. Text that is not a number goes through
    // atoi and gives 0, so `--runs abc` means 0 runs, not the default count.
    int Int(const std::string& name, int otherwise) const
    {
        auto it = values.find(name);
        return it == values.end() ? otherwise : std::atoi(it->second.c_str());
    }
    double Double(const std::string& name, double otherwise) const
    {
        auto it = values.find(name);
        return it == values.end() ? otherwise : std::atof(it->second.c_str());
    }
};

// Gives nothing when a word that should be a name lacks the dashes, or when a name that needs a
// value is the last word. When a name is repeated, the last value wins.
std::optional<Arguments> Parse(int argc, char** argv, int from)
{
    Arguments a;
    for (int i = from; i < argc; ++i) {
        std::string name = argv[i];
        if (!name.starts_with("--"))
            return std::nullopt;
        name = name.substr(2);
        // These two names take no value. A new bare flag has to be added here, or it would swallow
        // the word after it: `--offline --seed 7` works because offline leaves `--seed` to the
        // next turn, while seed takes 7 and moves i past it.
        if (name == "verbose" || name == "offline")
            a.values[name] = "1";
        else if (i + 1 < argc)
            a.values[name] = argv[++i];
        else
            return std::nullopt;
    }
    return a;
}

// The default directory has a fixed name under the system's temporary directory, for example
// letterloom-bench, so successive runs share it and find each other's files. A failure to create
// it is not reported here; it shows up later, when something is written there.
fs::path Scratch(const Arguments& a, const char* what)
{
    fs::path dir = a.Has("scratch") ? fs::path(a.Text("scratch"))
                                    : fs::temp_directory_path() / ("letterloom-" + std::string(what));
    std::error_code ignored;
    fs::create_directories(dir, ignored);
    return dir;
}

// The three figures start at 0, so a system without /proc/loadavg yields "0.00 0.00 0.00" and the
// report still prints.
std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    in >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

std::string Now()
{
    std::time_t t = std::time(nullptr);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&t));
    return text;
}

// Clock ticks as counted: whole numbers, a half where a median falls between two.
std::string Ticks(double ticks)
{
    char text[32];
    // The comparison with the truncated value picks the format: 3 prints as "3", and 2.5, the
    // median of 2 and 3, prints as "2.5".
    std::snprintf(text, sizeof text, ticks == static_cast<long>(ticks) ? "%.0f" : "%.1f", ticks);
    return text;
}

// Builds a row in milliseconds from one benchmark case. An empty counter name selects the case's
// own time, otherwise the named counter is read. The scale converts the figure to the unit of the
// budget: a p50_us of 45 with scale 1e-3 becomes 0.045 ms, to be held against a budget of 0.1.
// When there are no figures the row is still returned, with the reason in `skipped`, so the table
// keeps its line.
bench::BudgetRow FromBenchmark(const std::optional<bench::BenchmarkResults>& results, std::string what,
    double budget, const std::string& name, const std::string& counter, double scale, std::string measuredBy)
{
    bench::BudgetRow row { std::move(what), budget, "ms", {}, std::move(measuredBy), "" };
    if (!results) {
        row.skipped = "the benchmarks did not run";
        return row;
    }
    bench::Samples raw = counter.empty() ? results->TimeMs(name) : results->Counter(name, counter);
    for (double v : raw.values)
        row.samples.Add(v * scale);
    // Results exist but hold nothing under this name, for instance after a case was renamed or
    // when a saved report was made with a narrower filter. The reason differs from the one above
    // so the two situations can be told apart.
    if (row.samples.Empty())
        row.skipped = "no case " + name + " in the report";
    return row;
}

// Measures in the order of the printed rows, one group after another, so that the groups do not
// compete for the processor. Several calls also fill side samples through pointers; those are
// printed as notes under the table. Missing measurements become skipped rows and do not stop the
// run.
int Table(const Arguments& a)
{
    const std::string game = a.Text("game"), benchBinary = a.Text("bench");
    // Both programs must be named even when --report supplies saved results, since the check comes
    // before the report is looked at.
    if (game.empty() || benchBinary.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const fs::path scratch = Scratch(a, "bench");
    const int repetitions = a.Int("repetitions", 10), runs = a.Int("runs", 30);
    // Taken before the first measurement, because the benchmarks themselves raise the load. The
    // second reading is made when the heading is printed, and the two together show how busy the
    // machine was.
    const std::string loadBefore = LoadAverage();

    std::cerr << "bench: the Google Benchmark cases, " << repetitions << " repetitions each\n";
    // A saved report replaces the benchmark run. Otherwise the filter limits the run to the cases
    // used below. Its leading ^ keeps out names that merely contain one of these, such as
    // PackagedGetWords, and the $ after GetWords keeps out longer names that begin with it. A new
    // row needs its case added here too, or it ends up skipped.
    std::optional<bench::BenchmarkResults> results;
    if (a.Has("report"))
        results = bench::BenchmarkResults::Load(a.Text("report"));
    else
        results = bench::BenchmarkResults::Run(benchBinary,
            "^(LoadMainMenuAfterSplash|LoadMainMenuToFirstDrawnFrame/"
            "0|GetWordFromIdLate|GetWords$|LevelSetUp/1|PlayScreenFrame|"
            "PrefsSetIntCommitted|PrefsSetStringCommitted)",
            repetitions, scratch / "benchmarks.json");

    const bench::WholeProcessSetup setup { game, scratch };
    std::vector<bench::BudgetRow> rows;

    std::cerr << "bench: " << runs << " headless starts to the first splash frame\n";
    bench::Samples toWritten;
    rows.push_back({ "process start to the first drawn splash frame (headless, whole process)", 100, "ms",
        bench::StartToSplashFrame(setup, runs, &toWritten),
        "wall time from spawning `letterloom --headless` (commands start, screenshot) until the screenshot's "
        "file "
        "appears, which the game creates once the frame is drawn, before encoding the PNG; one warm-up start "
        "first",
        "the headless game did not start" });
    rows.push_back(
        FromBenchmark(results, "loading \"MainMenu\" (word list read included) to its first drawn frame", 30,
            "LoadMainMenuAfterSplash", "", 1,
            "MenuAfterSplashBench LoadMainMenuAfterSplash: as the game loads it, after the splash screen, "
            "drawn by the "
            "renderer that drew the splash; one figure per repetition"));
    rows.push_back(
        FromBenchmark(results, "  the same from empty caches (a fresh renderer: first screen, device reset)",
            30, "LoadMainMenuToFirstDrawnFrame/0", "", 1,
            "MenuBench LoadMainMenuToFirstDrawnFrame/0: the menu as the first screen a renderer draws "
            "(--open MainMenu, "
            "after a render device reset), every text and picture rasterised anew"));
    rows.push_back(
        FromBenchmark(results, "GetWordFromId on a 3,000-level list, read included", 1, "GetWordFromIdLate",
            "", 1, "CatalogueBench GetWordFromIdLate: level 2,990 of a generated 3,000-level list"));
    rows.push_back(FromBenchmark(results, "GetWords on a 3,000-level list", 5, "GetWords", "", 1,
        "CatalogueBench GetWords: the whole generated 3,000-level list"));
    rows.push_back(
        FromBenchmark(results, "level set-up (SetFindingWordGame, board built)", 1, "LevelSetUp/1", "", 1,
            "PlayBench LevelSetUp/1: the heaviest board of the packaged list (most letters, most answers)"));
    rows.push_back(FromBenchmark(results, "one play-screen frame, update + layout + draw at 720 x 1280, p99",
        4, "PlayScreenFrame", "p99_ms", 1,
        "PlayBench PlayScreenFrame: p99 of 3,000 frames on the heaviest board with a word tested every two "
        "seconds; one p99 per repetition"));

    const std::string display = a.Text("display");
    // One frame in a real window on the software path: the window cases run in a process of their own,
    // on the X server.
    std::optional<bench::BenchmarkResults> windowResults;
    // With a display and no saved report the window cases are run now. With a saved report they
    // are loaded from window-benchmarks.json in the report's own directory, if it exists.
    // Otherwise the results stay empty and the rows below say why. DISPLAY is handed to the child
    // explicitly because the cases read it from their environment.
    if (!display.empty() && !a.Has("report")) {
        std::cerr << "bench: the window cases on " << display << ", " << repetitions << " repetitions each\n";
        windowResults = bench::BenchmarkResults::Run(benchBinary, "^WindowFrame/", repetitions,
            scratch / "window-benchmarks.json", { "DISPLAY=" + display });
    } else if (!display.empty()
        && fs::exists(fs::path(a.Text("report")).parent_path() / "window-benchmarks.json"))
        windowResults = bench::BenchmarkResults::Load(
            fs::path(a.Text("report")).parent_path() / "window-benchmarks.json");
    // Each name is the benchmark followed by its two arguments, width and height, so it must agree
    // with the sizes registered for WindowFrame. The full-screen case has twice the time budget of
    // the default window.
    for (auto [what, name, budget] :
        { std::tuple { "one frame in a real window, software path, 450 x 800 (default size), p99",
              "WindowFrame/450/800", 4.0 },
            std::tuple { "one frame in a real window, software path, full screen 1080 x 1920, p99",
                "WindowFrame/1080/1920", 8.0 } }) {
        bench::BudgetRow row = FromBenchmark(windowResults, what, budget, name, "p99_ms", 1,
            std::string("PlayBench ") + name
                + ": p99 of 3,000 play-screen frames (update, layout, software drawing into the window "
                  "surface, "
                  "present) in a borderless window under Xvfb, no GL; one p99 per repetition");
        // Replaces the general reason that FromBenchmark gave for absent results with the actual
        // one.
        if (display.empty())
            row.skipped = "no X server (bench/run starts Xvfb when it is installed)";
        rows.push_back(std::move(row));
    }

    const int idleRuns = a.Int("idle-runs", 3);
    const double idleSeconds = a.Double("idle-seconds", 10);
    const std::string idleHow
        = "utime+stime from /proc/PID/stat of the desktop game in a real window under Xvfb over "
        + std::to_string(static_cast<int>(idleSeconds))
        + " s, after 3 s for the screen to settle; one figure per start";
    // A banner that keeps failing: the ad network's fill at 0, so the game retries with its backoff.
    const fs::path failingBanner = scratch / "banner-failing.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a game is started with this file as its settings.
    std::ofstream(failingBanner) << "{ \"adSimulation\": { \"fillRate\": 0 } }\n";
    // One idle measurement: its row title, the game's arguments, and whether the level page is to
    // be opened. The flag is needed because the level page starts with the same arguments as the
    // main menu. `resident` is where the memory figures go, or null when this screen has no memory
    // row.
    struct IdleScreen {
        std::string what;
        std::vector<std::string> args;
        bool levelPage;
        bench::Samples* resident;
    };
    // Looked up once and used for both the idle play screen and the headless memory row, so the
    // two measure the same board.
    const int level = bench::HeaviestPackagedLevel();
    // `idleTicks` is indexed in step with `idleScreens`: two banner states times three screens
    // makes 6. Adding a screen means enlarging this array, or the loop below would pass an address
    // beyond its end.
    bench::Samples menuResident, playResident, idleTicks[6];
    std::vector<std::string> tickNotes;
    std::vector<IdleScreen> idleScreens;
    for (bool failing : { false, true }) {
        std::vector<std::string> banner;
        if (failing)
            banner = { "--settings", failingBanner.string() };
        // Takes its list by value, so each screen gets its own copy with the banner settings
        // appended. With the banner loaded there is nothing to append and the arguments pass
        // through unchanged.
        auto with = [&](std::vector<std::string> args) {
            args.insert(args.end(), banner.begin(), banner.end());
            return args;
        };
        const std::string state = failing ? ", banner failing (retrying)" : ", banner loaded";
        idleScreens.push_back({ "CPU while idle, desktop loop: the main menu" + state,
            with({ "--open", "MainMenu" }), false, failing ? nullptr : &menuResident });
        idleScreens.push_back({ "CPU while idle, desktop loop: the level page" + state,
            with({ "--open", "MainMenu" }), true, nullptr });
        idleScreens.push_back({ "CPU while idle, desktop loop: the play screen" + state,
            with({ "--open", "GamePlay", "--level", std::to_string(level) }), false,
            failing ? nullptr : &playResident });
    }
    // Has to run before the memory rows are built, since the idle runs fill `menuResident` and
    // `playResident`. It is also slow: with the defaults, 6 screens of 3 runs at 3 s settling and
    // 10 s measuring take about 234 s, plus the starts.
    for (std::size_t i = 0; i < idleScreens.size(); ++i) {
        const IdleScreen& screen = idleScreens[i];
        bench::BudgetRow row { screen.what, 1, "%", {}, idleHow, "" };
        if (display.empty()) {
            row.skipped = "no X server (bench/run starts Xvfb when it is installed)";
        } else {
            std::cerr << "bench: " << idleRuns << " x " << idleSeconds << " s idle on " << display << ": "
                      << screen.what << "\n";
            bench::IdleOptions extra { screen.levelPage, screen.resident, &idleTicks[i] };
            // The literal 3 is the settling time in seconds and is also written out in `idleHow`;
            // change both together. The tick counts arrive through `extra`, because a percentage
            // over 10 s rests on few clock ticks and the notes show how many.
            row.samples = bench::IdleCpu(setup, display, screen.args, 3, idleSeconds, idleRuns, extra);
            if (row.samples.Empty())
                row.skipped = "the desktop game did not come up";
            else
                tickNotes.push_back(screen.what + ": median " + Ticks(idleTicks[i].Median()) + ", max "
                    + Ticks(idleTicks[i].Max()) + " ticks");
        }
        rows.push_back(std::move(row));
    }
    for (auto [what, samples] :
        { std::pair { "resident memory of the desktop window, settled: the main menu", &menuResident },
            std::pair {
                "resident memory of the desktop window, settled: the play screen", &playResident } }) {
        // Copies the samples collected during the idle runs with a loaded banner; the game is not
        // started again for these rows.
        bench::BudgetRow row { what, 40, "MB", *samples,
            "VmRSS of /proc/PID/status at the end of the idle run (banner loaded) in a real window under "
            "Xvfb; one "
            "figure per start",
            "" };
        if (display.empty())
            row.skipped = "no X server (bench/run starts Xvfb when it is installed)";
        else if (row.samples.Empty())
            row.skipped = "the desktop game did not come up";
        rows.push_back(std::move(row));
    }
    const int quitRuns = a.Int("quit-runs", 10);
    // Side figure for the quit row. The measured time includes starting xdotool, so its own cost
    // is kept apart and printed as a note, not subtracted from the row.
    bench::Samples xdotoolStart;
    {
        bench::BudgetRow row { "Quit -> process end (desktop window, the game's 0.1 s delay included)", 300,
            "ms", {},
            "wall time from letting the mouse button go over the quit prompt's Quit button (xdotool) to the "
            "exit of the desktop game in a real window under Xvfb, its store already made; one start per "
            "figure",
            "" };
        if (display.empty()) {
            row.skipped = "no X server (bench/run starts Xvfb when it is installed)";
        } else {
            std::cerr << "bench: " << quitRuns << " taps on Quit on " << display << "\n";
            row.samples = bench::QuitToProcessEnd(setup, display, quitRuns, &xdotoolStart);
            if (row.samples.Empty())
                row.skipped
                    = "the desktop game did not come up or did not end by Quit (is xdotool installed?)";
        }
        rows.push_back(std::move(row));
    }

    std::cerr << "bench: resident memory on the play screen (level " << level << ")\n";
    bench::Samples peak;
    // Five fresh processes give five figures. The same call fills `peak`, which is reported only
    // as a note and has no budget.
    rows.push_back({ "resident memory on the play screen (headless, software renderer)", 40, "MB",
        bench::PlayScreenResident(setup, level, 5, &peak),
        "VmRSS of /proc/PID/status after `open GamePlay level " + std::to_string(level)
            + "` (the heaviest board) and a screenshot; one fresh process per figure",
        "the headless game did not open the play screen" });
    // The level page on the packaged list and on a generated 50,000-level one: its peak and its opening.
    struct PageList {
        // The count does more than label the entry: the value 2000 is what marks the packaged list
        // in the texts below. That entry leaves `resources` empty, while the generated list
        // carries the path it was written to.
        int levels;
        std::filesystem::path resources;
        bench::Samples open, menuPeak;
    };
    std::vector<PageList> pageLists;
    pageLists.push_back({ 2000, {}, {}, {} });
    pageLists.push_back({ 50000, bench::GeneratedLevelList(setup, 50000), {}, {} });
    // Iterates by reference so that the samples written into each entry survive the loop; the menu
    // peaks are read again for the notes after the table.
    for (PageList& list : pageLists) {
        const std::string count
            = list.levels == 2000 ? "2,000 levels (packaged list)" : "50,000 levels (generated)";
        std::cerr << "bench: the level page with " << count << "\n";
        // This row must come before the next one. Its measurement also fills `list.open`, which
        // the next row copies, so in the opposite order the opening time would have no samples.
        rows.push_back({ "the level page opened, " + count + ": peak resident memory", 40, "MB",
            bench::LevelPagePeak(setup, list.resources, 5, &list.open, &list.menuPeak),
            "VmHWM of /proc/PID/status after `open MainMenu`, `tap @LoadLevel`, `frames 1` (the page's first "
            "frame) and a screenshot of the open page; one fresh process per figure",
            "the headless game did not open the level page" });
        rows.push_back({ "  the same: from the tap to the answer after the page's first frame", 50, "ms",
            list.open,
            "wall time from sending `tap @LoadLevel` and `frames 1` (after `open MainMenu`) to the answer "
            "after them; one fresh process per figure",
            "the headless game did not open the level page" });
    }
    // The store benchmarks report microseconds, hence the scale of 1e-3: the budget of 0.1 ms
    // stands for 100 microseconds.
    rows.push_back(FromBenchmark(results, "one preference set, committed, p50: an integer", 0.1,
        "PrefsSetIntCommitted", "p50_us", 1e-3,
        "PreferenceStoreBench PrefsSetIntCommitted: median single SetInt on a 10,000-key store"));
    rows.push_back(FromBenchmark(results, "one preference set, committed, p50: a text", 0.1,
        "PrefsSetStringCommitted", "p50_us", 1e-3,
        "PreferenceStoreBench PrefsSetStringCommitted: median single SetString of a level record, 10,000-key "
        "store"));

    // Nothing is printed to standard output before this point, so the heading, the table and the
    // notes come out as one block after the last measurement.
    std::cout << "Letterloom budgets — release build, " << Now() << ", "
              << std::thread::hardware_concurrency() << " CPUs, load average " << loadBefore
              << " at the start and " << LoadAverage() << " at the end";
    if (results) {
        std::cout << ", benchmark library "
                  << results->Context()["library_build_type"].AsString().value_or("of unknown build");
    }
    std::cout << "\n\n";
    bench::PrintTable(std::cout, rows);
    // The notes from here on are side figures without a budget. Each is left out when its samples
    // are empty, as they are when the measurement behind it was skipped.
    if (!toWritten.Empty())
        std::cout << "  (start to the written splash screenshot, PNG encoding included: median "
                  << bench::FormatNumber(toWritten.Median()) << " ms, max "
                  << bench::FormatNumber(toWritten.Max()) << " ms)\n";
    for (const std::string& note : tickNotes)
        std::cout << "  (" << note << " of CPU in " << bench::FormatNumber(idleSeconds) << " s)\n";
    if (!xdotoolStart.Empty())
        std::cout
            << "  (Quit -> process end includes the start of the xdotool that lets the button go: median "
            << bench::FormatNumber(xdotoolStart.Median()) << " ms)\n";
    if (!peak.Empty())
        std::cout << "  (peak resident memory, VmHWM, on the play screen: median "
                  << bench::FormatNumber(peak.Median()) << " MB, max " << bench::FormatNumber(peak.Max())
                  << " MB)\n";
    for (const PageList& list : pageLists)
        if (!list.menuPeak.Empty())
            std::cout << "  (peak resident memory, VmHWM, on the menu before the level page opens, "
                      << (list.levels == 2000 ? "2,000" : "50,000") << " levels: median "
                      << bench::FormatNumber(list.menuPeak.Median()) << " MB)\n";
    // A single row with any verdict other than "meets" turns the closing sentence. The exit status
    // stays 0 either way: it says that the table was produced, and the verdicts are to be read
    // from the text.
    bool allMet = true;
    for (const auto& r : rows)
        allMet = allMet && bench::Verdict(r) == "meets";
    std::cout << "\n"
              << (allMet ? "Every budget is met." : "Not every budget is met: see the verdicts.") << "\n";
    return 0;
}

// Starts from an empty store, runs the kills with one seed, then prints the totals and each
// failure. Unlike the table, its exit status carries the result.
int Durability(const Arguments& a)
{
    const std::string game = a.Text("game");
    if (game.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const fs::path scratch = Scratch(a, "durability");
    std::error_code ignored;
    // Old data and logs are removed so that words, unlocks or damage left by an earlier session
    // cannot be counted in this one. Only these two directories are cleared; a scratch directory
    // given by the user keeps its other contents.
    fs::remove_all(scratch / "data", ignored);
    fs::remove_all(scratch / "logs", ignored);
    bench::durability::Options o;
    o.binary = game;
    o.dataDir = scratch / "data";
    o.logDir = scratch / "logs";
    o.runs = a.Int("runs", 200);
    // The seed is printed with the results so that a run can be repeated with the same one. The
    // cast wraps negative values: `--seed -1` becomes 4294967295.
    o.seed = static_cast<std::uint32_t>(a.Int("seed", 1));
    o.maxWordsPerRun = a.Int("max-words", 12);
    o.offline = a.Has("offline");
    std::ofstream trail(scratch / "durability.log");
    const bool verbose = a.Has("verbose");
    // Every event goes to the trail file. Standard error gets failures at once, and the rest only
    // with --verbose. The callback holds references to `trail` and `verbose`, so both must outlive
    // the run.
    o.report = [&](const std::string& line) {
        trail << line << "\n";
        if (verbose || line.starts_with("FAILED"))
            std::cerr << line << "\n";
    };
    auto started = bench::Clock::now();
    bench::durability::Summary s = bench::durability::Run(o);
    double seconds = std::chrono::duration<double>(bench::Clock::now() - started).count();

    // Prints the completed runs beside the requested ones, so a session that stopped early is
    // visible: 150 of 200 means that 50 were not checked.
    std::cout << "Crash durability: " << s.runs << " of " << o.runs
              << " runs killed with SIGKILL and checked (seed " << o.seed << ", " << static_cast<int>(seconds)
              << " s), " << s.failures.size() << " lost or damaged.\n";
    std::cout << "  reported before the kills: " << s.wordsReported << " accepted words, "
              << s.unlocksReported << " unlocks (NextLevel reached " << s.highestNextLevel << ")\n";
    std::cout << "  kills:";
    // The separator starts as a space and becomes a comma after the first entry, which gives a
    // list without a trailing comma whatever the number of kinds.
    const char* sep = " ";
    for (const auto& [kind, count] : s.killsByKind) {
        std::cout << sep << count << " " << kind;
        sep = ", ";
    }
    std::cout << "\n  kills right after a word's last letter or a winning wait: " << s.inFlightNotSaved
              << " before it reached the store, " << s.inFlightSaved << " after\n";
    for (const auto& f : s.failures)
        std::cout << "  FAILED: " << f << "\n";
    if (s.failures.empty())
        std::cout
            << "  after every kill the store opened cleanly (no damaged copy, no damage logged) and held "
               "every reported word and unlock\n";
    std::cout << "  every event: " << (scratch / "durability.log").string() << "\n";
    // Success needs both conditions. A session that ended after 150 of 200 runs without a failure
    // still returns 1, since the remaining runs proved nothing.
    return s.failures.empty() && s.runs == o.runs ? 0 : 1;
}

} // namespace

// Exit status 2 means that the command line was not usable, which a calling script can tell from
// the 1 of a failed durability run.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    std::string command = argv[1];
    // Parsing starts at index 2, after the program's name and the command. The command therefore
    // has to come first; options placed before it lead to the usage text.
    auto arguments = Parse(argc, argv, 2);
    if (!arguments || (command != "table" && command != "durability")) {
        std::cerr << kUsage;
        return 2;
    }
    return command == "table" ? Table(*arguments) : Durability(*arguments);
}
