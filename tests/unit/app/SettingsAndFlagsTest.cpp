// SettingsAndFlagsTest.cpp — settings overrides and the command line: good values taken, bad ones reported.
#include "../CaseNames.h"
#include "../TempDir.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/SettingsReader.h"
#include "game/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Collects the lines logged while it is in scope. The sink captures this object's address and id
// names one registration, so keep it a local that is neither copied nor moved. lines is declared
// before id so that the vector already exists when id's initialiser registers the sink.
struct LogCapture {
    std::vector<std::string> lines;
    int id;
    LogCapture()
        : id(platform::Log::AddSink([this](std::string_view l) { lines.emplace_back(l); }))
    {
    }
    // Unregisters before the members are destroyed, so no later log line is appended to a dead
    // vector.
    ~LogCapture() { platform::Log::RemoveSink(id); }
    // Matches a fragment within any single line; text split across two lines is not found.
    bool Has(std::string_view part) const
    {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
};
}

TEST(Settings, OverridesSingleKeysAndKeepsDefaultsForBadOnes)
{
    platform::Settings s;
    // Both fields start non-empty so that a refused override can be told apart from one that
    // cleared the field.
    s.storePageLink = "https://store.example/a";
    s.analyticsApiKey = "ABCDEFGHIJ0123456789";
    LogCapture log;
    // One document mixes two good values (the banner id and the latency) with three bad ones and
    // an unknown key. Each is judged on its own, so a bad fillRate does not stop latencySeconds in
    // the same object.
    bool ok = app::ApplySettings(s,
        R"j({"adUnits": {"banner": {"test": "sim-banner-test-9"}},
            "adSimulation": {"fillRate": 1.5, "latencySeconds": 0.25},
            "storePageLink": "javascript:alert(1)",
            "analyticsApiKey": 42,
            "colour": "blue"})j",
        "test.json");
    // True means the text was a settings document; refused values and unknown keys only produce
    // warnings.
    EXPECT_TRUE(ok);
    EXPECT_EQ(s.banner.test, "sim-banner-test-9");
    EXPECT_DOUBLE_EQ(s.adSimulation.latencySeconds, 0.25);
    EXPECT_DOUBLE_EQ(s.adSimulation.fillRate, 1.0) << "out of range: the old value stays";
    EXPECT_EQ(s.storePageLink, "https://store.example/a");
    EXPECT_EQ(s.analyticsApiKey, "ABCDEFGHIJ0123456789");
    EXPECT_TRUE(log.Has("unknown key 'colour'"));
    EXPECT_TRUE(log.Has("'adSimulation.fillRate' must be"));
    EXPECT_TRUE(log.Has("'analyticsApiKey' must be a text"));
    // Scans every captured line, including the warning about analyticsApiKey itself, which may
    // name the setting but not the value it holds.
    for (auto& l : log.lines)
        EXPECT_EQ(l.find("ABCDEFGHIJ0123456789"), std::string::npos) << "the key is never logged";
}

TEST(Settings, ADamagedFileChangesNothing)
{
    platform::Settings s;
    s.developerPageLink = "https://store.example/dev";
    LogCapture log;
    // The text breaks off after a complete link pair. That link must still not be applied, so a
    // document has to parse as a whole before any field changes.
    EXPECT_FALSE(app::ApplySettings(s, R"({"developerPageLink": "https://x.example/", )", "broken.json"));
    EXPECT_EQ(s.developerPageLink, "https://store.example/dev");
    EXPECT_TRUE(log.Has("broken.json: not a settings document (line 1"));
}

// A settings file's path and its keys are outside text: a CSI, a next-line or a right-to-left override
// in them is escaped in the warning, in each of its kinds (bad value, unknown key, not a document).
TEST(Settings, WarningsEscapeThePathAndTheKeys)
{
    testsupport::TempDir dir { "letterloom-settings" };
    ASSERT_FALSE(dir.path.empty());
    // The bytes E2 80 AE are U+202E in UTF-8. The hex escape ends there because 'n' is not a hex
    // digit.
    const std::string path = (dir.path / "set\xE2\x80\xAEnosj.json").string();
    std::ofstream(path) << "{\"adSimulation\": {\"fillRate\": 7}, \"col\xC2\x85our\": 1}";
    const std::string broken = (dir.path / "broken\2332J.json").string();
    std::ofstream(broken) << "{\"k\xC2\x85\": ";
    platform::Settings s;
    LogCapture log;
    app::ApplySettingsFile(s, path, false);
    app::ApplySettingsFile(s, broken, false);
    // Two warnings from the first file (fillRate and the unknown key) and one from the broken
    // file.
    ASSERT_EQ(log.lines.size(), 3u);
    // A line that escaping leaves unchanged holds no raw control. This relies on EscapeControl
    // leaving the backslashes of earlier escapes alone.
    for (const std::string& line : log.lines)
        EXPECT_EQ(line, platform::EscapeControl(line)) << testsupport::Quoted(line);
    EXPECT_TRUE(log.Has("set\\u202enosj.json: 'adSimulation.fillRate' must be"));
    EXPECT_TRUE(log.Has("set\\u202enosj.json: unknown key 'col\\u0085our' ignored"));
    EXPECT_TRUE(log.Has("broken\\x9b2J.json: not a settings document"));
}

TEST(Settings, AByteOrderMarkIsSkipped)
{
    platform::Settings s;
    EXPECT_TRUE(
        app::ApplySettings(s, "\xEF\xBB\xBF{\"developerPageLink\": \"https://x.example/\"}", "bom.json"));
    EXPECT_EQ(s.developerPageLink, "https://x.example/");
}

TEST(Settings, OnlyRegularFilesOfASaneSizeAreRead)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder; the
    // removal below clears what an earlier process with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("ll-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string fifo = (dir / "settings.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    {
        // A valid object padded with as many spaces as the limit allows in total, so the file
        // exceeds it by the object's own length and only its size can be the reason for refusal.
        // The enclosing scope closes the stream, so the data is on disk before the cases run.
        std::ofstream big(dir / "big.json", std::ios::binary);
        big << "{\"developerPageLink\": \"https://x.example/\"}"
            << std::string(app::MaxSettingsFileBytes, ' ');
    }
    std::ofstream(dir / "bom.json", std::ios::binary)
        << "\xEF\xBB\xBF{\"developerPageLink\": \"https://x.example/\"}";

    struct Case {
        std::string path;
        bool optional;
        bool applied;
        const char* line; // Part of the line logged; null: none.
    };
    // The optional flag matters only for a missing file: optional gives success without a line,
    // required gives failure with one. A FIFO is refused even when optional.
    const Case cases[] = {
        // path                             optional  applied  line
        { "/dev/zero", false, false, "/dev/zero: is not a regular file; none of it is used" },
        { fifo, true, false, "settings.json: is not a regular file; none of it is used" }, // Would hang.
        { dir.string(), false, false, "is not a regular file" },
        { (dir / "big.json").string(), false, false,
            "big.json: is larger than 1024 KiB; none of it is used" },
        { (dir / "missing.json").string(), true, true, nullptr },
        { (dir / "missing.json").string(), false, false, "missing.json: cannot be read (No such file" },
        { (dir / "bom.json").string(), false, true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::Settings s;
        s.developerPageLink = "https://store.example/dev";
        LogCapture log;
        EXPECT_EQ(app::ApplySettingsFile(s, c.path, c.optional), c.applied);
        // Success alone does not mean a change: the missing optional file returns true yet leaves
        // the old link. Only bom.json brings in a new one.
        EXPECT_EQ(s.developerPageLink,
            c.applied && c.line == nullptr && c.path.ends_with("bom.json") ? "https://x.example/"
                                                                           : "https://store.example/dev");
        // The message guards against an empty list because this check can fail with nothing
        // logged; the other branch fails only when a line exists, so its lines[0] is valid.
        if (c.line)
            EXPECT_TRUE(log.Has(c.line)) << (log.lines.empty() ? "" : log.lines[0]);
        else
            EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    }
    fs::remove_all(dir);
}

// A flag that takes a value never takes the next flag as it: `--open --data-dir X` once opened the
// screen "--data-dir" and then called X an unknown option.
TEST(CommandLine, AFlagIsNeverTheValueOfTheFlagBeforeIt)
{
    struct Case {
        std::vector<std::string> args;
        const char* error; // The whole message.
    };
    // An empty value counts as a missing one, and a bare "--" is refused like any other argument
    // starting with two dashes.
    const Case cases[] = {
        //      args                                          error
        { { "--open", "--data-dir", "X" }, "letterloom: --open needs a screen name" },
        { { "--open" }, "letterloom: --open needs a screen name" },
        { { "--data-dir", "--headless" }, "letterloom: --data-dir needs a folder" },
        { { "--resources", "--offline" }, "letterloom: --resources needs a folder" },
        { { "--settings", "--seed", "1" }, "letterloom: --settings needs a file" },
        { { "--settings", "" }, "letterloom: --settings needs a file" },
        { { "--seed", "--offline" }, "letterloom: --seed needs a whole number of 0 or more" },
        { { "--open", "GamePlay", "--level", "--verbose" }, "letterloom: --level needs a level number" },
        { { "--open", "--" }, "letterloom: --open needs a screen name" },
    };
    for (const Case& c : cases) {
        auto r = app::ParseCommandLine(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        // Compared whole, so the first missing value must be the only complaint: in the first case
        // nothing may be added about X.
        EXPECT_EQ(r.error, c.error);
    }
    // The game refuses to start with the usage's status, naming the flag that lacks its value.
    EXPECT_EQ(app::RunApplication({ "--open", "--data-dir", "X" }), 2);
    // A single dash is not a flag's mark: a folder may start with one, and a level may be negative.
    auto dashed = app::ParseCommandLine({ "--data-dir", "-saves", "--open", "GamePlay", "--level", "-1" });
    ASSERT_TRUE(dashed.options) << dashed.error;
    EXPECT_EQ(dashed.options->dataDir, "-saves");
    EXPECT_EQ(dashed.options->openLevel, -1);
}

// What the player typed is echoed back escaped: a control in it never reaches the terminal raw.
TEST(CommandLine, EchoesWhatWasTypedEscaped)
{
    // Three controls by three routes: ESC in an unknown flag, U+009B (bytes C2 9B) in a seed, and
    // U+202E in a level. The octal escapes keep the following "31m" as plain text.
    for (const std::vector<std::string>& args : { std::vector<std::string> { "--full\x1b[2Jscreen" },
             std::vector<std::string> { "--seed", "7\302\23331m" },
             std::vector<std::string> { "--open", "GamePlay", "--level", "2\xE2\x80\xAE" } }) {
        auto r = app::ParseCommandLine(args);
        ASSERT_FALSE(r.options);
        EXPECT_EQ(r.error, platform::EscapeControl(r.error)) << r.error;
        // Proves the typed text is echoed in escaped form; a message that simply left it out would
        // pass the check above.
        EXPECT_NE(r.error.find("\\u"), std::string::npos) << r.error;
    }
}

TEST(CommandLine, TakesKnownFlagsAndRefusesOthers)
{
    auto ok = app::ParseCommandLine({ "--seed", "7", "--resources", "a", "--resources", "b", "--open",
        "GamePlay", "--level", "3", "--offline" });
    ASSERT_TRUE(ok.options);
    EXPECT_EQ(ok.options->seed, 7u);
    // A repeated --resources adds to the list in the order given and does not replace the earlier
    // folder.
    EXPECT_EQ(ok.options->resources, (std::vector<std::string> { "a", "b" }));
    EXPECT_EQ(ok.options->openScreen, "GamePlay");
    EXPECT_EQ(ok.options->openLevel, 3);
    EXPECT_TRUE(ok.options->offline);
    EXPECT_TRUE(app::ParseCommandLine({ "--headless", "--seed", "1" }).options->headless);

    struct Bad {
        std::vector<std::string> args;
        const char* error; // Part of the message.
    };
    // "-1" gets past the missing-value check because it has a single dash, and is then refused as
    // a seed, though --level accepts it. The --headless and --open clash is tried in both orders,
    // so the answer must not depend on which comes first.
    const Bad bad[] = {
        { { "--fullscreen" }, "unknown option '--fullscreen'" },
        { { "--seed", "x" }, "--seed needs a whole number" },
        { { "--seed", "-1" }, "--seed needs a whole number" },
        { { "--data-dir" }, "--data-dir needs a folder" },
        { { "--level", "2" }, "--level goes with --open SCREEN" },
        { { "--open", "GamePlay", "--level", "two" }, "--level needs a level number" },
        // Headless, the driver's commands start the game: an --open would be dropped without a word.
        { { "--headless", "--open", "MainMenu" }, "--open is for the window" },
        { { "--open", "GamePlay", "--level", "3", "--headless" }, "--open is for the window" },
    };
    for (const Bad& b : bad) {
        auto r = app::ParseCommandLine(b.args);
        EXPECT_FALSE(r.options) << b.args[0];
        EXPECT_NE(r.error.find(b.error), std::string::npos) << r.error;
    }
}
