// ScenarioRunner.cpp — runs one driver scenario (.llt) against the headless game and checks its expectations.
//
// A scenario is driver commands, one per line, plus lines the runner handles itself:
//   #! --offline --no-android      extra command-line flags (first lines only; @fixtures is the
//                                  fixtures folder: #! --resources @fixtures/lists/tea)
//   expect PATH OP VALUE           check the state: OP is ==, !=, >=, <=, contains, !contains, length
//   expect error TEXT              the previous command answered an error containing TEXT
//   expect ok                      the previous command answered no error
//   expect answer JSON             the previous command answered exactly this line
//   restart                        end the game and start it again on the same data directory
//   expect file PATH               a file exists and is not empty (after @tmp is replaced)
// In commands and `expect file`, "@tmp" is the scenario's scratch folder (its data directory).
// PATH is a dotted path into the dump ("nodes.timerText.text", "question[0].letter", "log"); VALUE is
// JSON ("done", 3, true, ["eat"]). Consecutive expect lines share one dump; the dump's lists (log,
// sounds, ...) hold what happened since the previous dump. The runner learns where a command's answer
// ends by asking the driver a harmless question after it (pref get of a key no game uses).
#include "../../bench/common/ChildProcess.h"
#include "game/core/Json.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Command looks for this text to find the end of an answer, so no real answer line that starts
// with a brace may contain it.
const char* SyncKey = "__scenario_runner_sync__";

class Game {
public:
    bool Start(const std::string& binary, const std::vector<std::string>& args)
    {
        bench::ChildProcess::Options options;
        options.binary = binary;
        options.args = args;
        options.keepError = true; // The game's log lines show in the scenario's own output.
        child.emplace(options);
        return child->Running();
    }

    bool Send(const std::string& line) { return child && child->Send(line + "\n"); }

    // One line of output, or none when the game ended or said nothing for `seconds`.
    std::optional<std::string> ReadLine(int seconds = 120)
    {
        return child ? child->ReadLine(std::chrono::seconds(seconds)) : std::nullopt;
    }

    // Sends a command and collects what it answered.
    std::optional<std::vector<std::string>> Command(const std::string& line)
    {
        // Both lines are sent before anything is read. The game answers in order, so the lines
        // that come before the answer to the second belong to the first.
        if (!Send(line) || !Send(std::string("pref get ") + SyncKey))
            return std::nullopt;
        std::vector<std::string> answers;
        for (;;) {
            auto got = ReadLine();
            if (!got)
                return std::nullopt;
            // The marker must hold the key and also start with a brace, so a line that merely
            // mentions the key is still collected as an answer. The marker itself is not returned.
            if (got->find(SyncKey) != std::string::npos && got->rfind("{", 0) == 0)
                return answers;
            answers.push_back(*got);
        }
    }

    // Quits the game, giving it a while to end on its own; its exit status, or 128 + the signal.
    int Stop()
    {
        if (!child)
            return 0;
        Send("quit");
        int status = child->Finish(std::chrono::seconds(6));
        child.reset();
        return status;
    }

    ~Game() { Stop(); }

private:
    std::optional<bench::ChildProcess> child;
};

// Numbers are compared with a tolerance of 0.000001, so 3 equals 3.0 and rounding in the dump does
// no harm. Other values need the same type: a missing value is equal to another missing one but
// not to null.
bool Equal(json::Value a, json::Value b)
{
    if (a.IsNumber() && b.IsNumber())
        return std::fabs(*a.AsDouble() - *b.AsDouble()) < 1e-6;
    if (a.GetType() != b.GetType())
        return false;
    switch (a.GetType()) {
    case json::Type::Missing:
    case json::Type::Null:
        return true;
    case json::Type::Bool:
        return *a.AsBool() == *b.AsBool();
    case json::Type::String:
        return *a.AsString() == *b.AsString();
    case json::Type::Array:
        if (a.Size() != b.Size())
            return false;
        for (std::size_t i = 0; i < a.Size(); ++i)
            if (!Equal(a[i], b[i]))
                return false;
        return true;
    case json::Type::Object:
        // With equal sizes it is enough to find each key of one object in the other, so the order
        // of the keys does not matter. Arrays are compared position by position.
        if (a.Size() != b.Size())
            return false;
        for (std::size_t i = 0; i < a.Size(); ++i)
            if (!Equal(a.ValueAt(i), b.Get(a.KeyAt(i))))
                return false;
        return true;
    default:
        return false;
    }
}

// Used only for failure messages, where "(absent)" tells a wrong path apart from a real null.
std::string Show(json::Value v)
{
    switch (v.GetType()) {
    case json::Type::Missing:
        return "(absent)";
    case json::Type::Null:
        return "null";
    case json::Type::Bool:
        return *v.AsBool() ? "true" : "false";
    case json::Type::Number: {
        std::ostringstream s;
        // The stream prints six significant digits, so 1234567 appears as 1.23457e+06. A message
        // can therefore show two numbers as alike although Equal told them apart.
        s << *v.AsDouble();
        return s.str();
    }
    case json::Type::String:
        return json::Quote(*v.AsString());
    case json::Type::Array: {
        std::string s = "[";
        for (std::size_t i = 0; i < v.Size(); ++i)
            s += (i ? ", " : "") + Show(v[i]);
        return s + "]";
    }
    case json::Type::Object: {
        std::string s = "{";
        for (std::size_t i = 0; i < v.Size(); ++i)
            s += (i ? ", " : "") + json::Quote(v.KeyAt(i)) + ": " + Show(v.ValueAt(i));
        return s + "}";
    }
    }
    return "?";
}

// "nodes.timerText.text", "question[0].letter", "levelButtons[2]".
json::Value Walk(json::Value v, const std::string& path)
{
    // i marks the first character not yet used. For "question[0].letter" the steps are the key
    // "question", the index 0, the dot, which is skipped, and the key "letter".
    std::size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '.') {
            ++i;
            continue;
        }
        if (path[i] == '[') {
            // Without a closing bracket the path leads nowhere, and the result is a missing value.
            auto close = path.find(']', i);
            if (close == std::string::npos)
                return {};
            v = v[std::size_t(std::atol(path.substr(i + 1, close - i - 1).c_str()))];
            i = close + 1;
            continue;
        }
        // A key runs up to the next dot or bracket, or to the end of the path.
        auto end = path.find_first_of(".[", i);
        std::string key = path.substr(i, end == std::string::npos ? std::string::npos : end - i);
        v = v.Get(key);
        i = end == std::string::npos ? path.size() : end;
    }
    return v;
}

// Text is searched for in text, and a list is searched entry by entry. Anything else, including a
// missing value, contains nothing, so "!contains" also passes when the path does not exist.
bool Contains(json::Value hay, json::Value needle)
{
    if (hay.IsString() && needle.IsString())
        return hay.AsString()->find(*needle.AsString()) != std::string_view::npos;
    if (hay.IsArray()) {
        for (std::size_t i = 0; i < hay.Size(); ++i) {
            // Whole entries are compared first, which covers numbers and nested values. For texts
            // a part is enough: "AdClosed" finds a log entry reading "HandleAdClosed event
            // received".
            if (Equal(hay[i], needle))
                return true;
            // A list of texts also matches a line that holds the wanted text.
            if (hay[i].IsString() && needle.IsString()
                && hay[i].AsString()->find(*needle.AsString()) != std::string_view::npos)
                return true;
        }
    }
    return false;
}

// The carriage return counts as a blank, so scenarios with Windows line endings work too.
std::string Trim(const std::string& s)
{
    auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return {};
    auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: llt-runner LETTERLOOM SCENARIO.llt [RESOURCES_DIR]\n";
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::string binary = argv[1], scenarioPath = argv[2];
    std::string resources = argc > 3 ? argv[3] : "";
    std::ifstream file(scenarioPath);
    if (!file) {
        std::cerr << scenarioPath << ": cannot be read\n";
        return 2;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);

    char dirTemplate[] = "/tmp/letterloom-scenario-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::cerr << "cannot make a data directory\n";
        return 2;
    }
    std::string dataDir = dirTemplate;
    std::vector<std::string> args = { "--headless", "--data-dir", dataDir, "--seed", "1" };
    // A scenario's own flags come first, so its --resources are looked up before the shared fixtures.
    // "@fixtures" in them stands for the fixtures folder.
    for (auto& line : lines) {
        if (line.rfind("#!", 0) != 0)
            break;
        std::istringstream extra(line.substr(2));
        for (std::string a; extra >> a;) {
            if (a.rfind("@fixtures", 0) == 0)
                a = resources + a.substr(9);
            args.push_back(a);
        }
    }
    if (!resources.empty()) {
        args.push_back("--resources");
        args.push_back(resources);
    }

    Game game;
    if (!game.Start(binary, args)) {
        std::cerr << "cannot start " << binary << "\n";
        return 2;
    }
    int failures = 0, checks = 0;
    std::vector<std::string> lastAnswers;
    std::string lastCommand;
    std::optional<json::Document> dump;
    auto fail = [&](int number, const std::string& what) {
        ++failures;
        std::cerr << scenarioPath << ":" << number << ": " << what << "\n";
    };

    for (std::size_t n = 0; n < lines.size(); ++n) {
        int number = int(n + 1);
        std::string line = Trim(lines[n]);
        if (line.empty() || line[0] == '#')
            continue;
        if (line == "restart") {
            game.Stop();
            if (!game.Start(binary, args)) {
                fail(number, "cannot start the game again");
                break;
            }
            dump.reset();
            continue;
        }
        if (line.rfind("expect ", 0) == 0) {
            ++checks;
            std::string rest = Trim(line.substr(7));
            if (rest.rfind("file ", 0) == 0) {
                std::string path = Trim(rest.substr(5));
                for (auto at = path.find("@tmp"); at != std::string::npos; at = path.find("@tmp", at))
                    path.replace(at, 4, dataDir);
                std::error_code fileError;
                if (!std::filesystem::is_regular_file(path, fileError)
                    || std::filesystem::file_size(path, fileError) == 0)
                    fail(number, "no file " + path);
                continue;
            }
            if (rest.rfind("answer ", 0) == 0) {
                std::string want = Trim(rest.substr(7));
                bool found = false;
                for (auto& a : lastAnswers)
                    found = found || a == want;
                if (!found)
                    fail(number, "'" + lastCommand + "' did not answer " + want);
                continue;
            }
            if (rest == "ok" || rest.rfind("error", 0) == 0) {
                std::string want = rest == "ok" ? "" : Trim(rest.substr(5));
                std::string errorLine;
                for (auto& a : lastAnswers)
                    if (a.rfind("error:", 0) == 0)
                        errorLine = a;
                if (rest == "ok" && !errorLine.empty())
                    fail(number, "'" + lastCommand + "' answered " + errorLine);
                if (rest != "ok") {
                    if (want.size() >= 2 && want.front() == '"' && want.back() == '"')
                        want = want.substr(1, want.size() - 2);
                    if (errorLine.empty())
                        fail(number, "'" + lastCommand + "' answered no error");
                    else if (errorLine.find(want) == std::string::npos)
                        fail(number,
                            "'" + lastCommand + "' answered " + errorLine + ", not one with '" + want + "'");
                }
                continue;
            }
            if (!dump) {
                auto answers = game.Command("dump");
                if (!answers || answers->empty()) {
                    fail(number, "the game gave no dump");
                    break;
                }
                dump = json::Document::Parse(answers->back());
                if (!dump->Ok()) {
                    fail(number, "the dump is not JSON: " + dump->Error());
                    break;
                }
            }
            std::istringstream words(rest);
            std::string path, op;
            words >> path >> op;
            std::string valueText;
            std::getline(words, valueText);
            valueText = Trim(valueText);
            json::Value actual = Walk(dump->Root(), path);
            if (op == "length") {
                auto expected = std::strtol(valueText.c_str(), nullptr, 10);
                if (!actual.IsArray() && !actual.IsObject())
                    fail(number, path + " is " + Show(actual) + ", not a list");
                else if (long(actual.Size()) != expected)
                    fail(number,
                        path + " has " + std::to_string(actual.Size()) + " entries, not " + valueText);
                continue;
            }
            json::Document expectedDoc = json::Document::Parse(valueText);
            if (!expectedDoc.Ok()) {
                fail(number, "the expected value is not JSON: " + valueText);
                continue;
            }
            json::Value expected = expectedDoc.Root();
            bool ok = false;
            if (op == "==")
                ok = Equal(actual, expected);
            else if (op == "!=")
                ok = !Equal(actual, expected);
            else if (op == ">=" || op == "<=") {
                auto a = actual.AsDouble(), e = expected.AsDouble();
                ok = a && e && (op == ">=" ? *a >= *e : *a <= *e);
            } else if (op == "contains")
                ok = Contains(actual, expected);
            else if (op == "!contains")
                ok = !Contains(actual, expected);
            else {
                fail(number, "unknown comparison '" + op + "'");
                continue;
            }
            if (!ok)
                fail(number, path + " is " + Show(actual) + "; expected " + op + " " + valueText);
            continue;
        }
        if (line == "quit") {
            game.Send("quit");
            lastAnswers.clear();
            lastCommand = line;
            continue;
        }
        // Sent as written (only a carriage return dropped): `pref set KEY text T` keeps its blanks.
        std::string raw = lines[n];
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // "@tmp" in a command is the scenario's own scratch folder (screenshots go there).
        for (auto at = raw.find("@tmp"); at != std::string::npos; at = raw.find("@tmp", at))
            raw.replace(at, 4, dataDir);
        auto answers = game.Command(raw);
        if (!answers) {
            fail(number, "the game stopped answering after '" + line + "'");
            break;
        }
        lastAnswers = *answers;
        lastCommand = line;
        dump.reset();
        if (line == "dump" && !answers->empty())
            dump = json::Document::Parse(answers->back());
    }
    int status = game.Stop();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    if (status != 0 && failures == 0) {
        std::cerr << scenarioPath << ": the game ended with status " << status << "\n";
        ++failures;
    }
    std::cout << scenarioPath << ": " << checks << " checks, " << failures << " failed\n";
    return failures == 0 ? 0 : 1;
}
