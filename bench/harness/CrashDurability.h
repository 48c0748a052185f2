// CrashDurability.h — plays the headless game through the driver, kills it with SIGKILL at moments a seeded
// generator picks, and checks after every kill that the store opens cleanly and still holds every word
// and every unlock the game reported before the kill. Shared by the durability bench and its test.
#pragma once

#include "GameProcess.h"
#include "game/core/Json.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace bench::durability {

struct Options {
    std::string binary; // The game.
    std::filesystem::path dataDir; // The store every run plays on, kill after kill; made when missing.
    std::filesystem::path logDir; // The games' logs, one file per launch.
    int runs = 100; // Killed runs.
    std::uint32_t seed = 1; // Picks the kill moments and each run's --seed.
    int maxWordsPerRun = 12; // Each run plays 1..max words before its kill, across as many levels.
    bool offline = false; // Play with --offline (no ads load), not with the machine's own network.
    std::function<void(const std::string&)> report; // One line per reported word, unlock, kill and check.
};

struct Summary {
    int runs = 0; // Killed runs whose store was checked afterwards.
    int wordsReported = 0; // Accepted words the game reported (a saved record in the dump's log).
    int unlocksReported = 0; // "NextLevel" raised, as the dump's preferences showed it.
    int highestNextLevel = 1;
    // Kills sent right after the last letter of a word or the wait that unlocks a level: whether the
    // word or unlock was in the store afterwards (the kill came after the commit) or not (before it).
    int inFlightSaved = 0, inFlightNotSaved = 0;
    std::map<std::string, int> killsByKind;
    std::vector<std::string> failures; // Losses, damaged stores, and runs the harness could not play.
};

namespace detail {

    namespace fs = std::filesystem;

    // "2/5|stare_tears": found, total and the found words.
    struct Record {
        int found = 0, total = 0;
        std::set<std::string> words;
        bool Complete() const { return total > 0 && found >= total; }
    };
    inline std::optional<Record> ParseRecord(std::string_view text)
    {
        Record r;
        auto slash = text.find('/'), bar = text.find('|');
        if (slash == std::string_view::npos || bar == std::string_view::npos || slash > bar)
            return std::nullopt;
        try {
            r.found = std::stoi(std::string(text.substr(0, slash)));
            r.total = std::stoi(std::string(text.substr(slash + 1, bar - slash - 1)));
        } catch (...) {
            return std::nullopt;
        }
        std::string_view rest = text.substr(bar + 1);
        while (!rest.empty()) {
            auto cut = rest.find('_');
            if (cut != 0)
                r.words.emplace(rest.substr(0, cut));
            if (cut == std::string_view::npos)
                break;
            rest.remove_prefix(cut + 1);
        }
        return r;
    }

    inline std::string LevelKey(int level) { return "LevelDet-" + std::to_string(level); }

    inline std::string ReadAll(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    inline std::vector<std::string> Strings(json::Value array)
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < array.Size(); ++i)
            out.emplace_back(array[i].AsString().value_or(""));
        return out;
    }

    // What the store must hold: everything reported so far, less what the game itself drops (a won level
    // that is played again starts its record afresh).
    struct Expected {
        std::map<int, std::set<std::string>> words;
        int nextLevel = 1;
    };

    // A word or an unlock whose command was the last one sent before the kill.
    struct InFlight {
        int level = 0;
        std::string word; // Empty: the unlock of `level + 1`.
    };

    enum class KillKind { AtStart, AfterWord, AfterUnlockWait, AfterAnyCommand };
    inline const char* KindName(KillKind k)
    {
        switch (k) {
        case KillKind::AtStart:
            return "during start-up";
        case KillKind::AfterWord:
            return "after a word's last letter";
        case KillKind::AfterUnlockWait:
            return "while a level is won";
        case KillKind::AfterAnyCommand:
            return "after any command";
        }
        return "";
    }

    // Where one run is killed: the kind, which word / win / command it follows, and how long after.
    struct KillPlan {
        KillKind kind = KillKind::AfterWord;
        int target = 0;
        std::chrono::microseconds delay { 0 };
    };

    class Harness {
    public:
        explicit Harness(const Options& o)
            : options(o)
            , random(o.seed)
        {
        }

        Summary Run()
        {
            std::error_code ignored;
            fs::create_directories(options.dataDir, ignored);
            fs::create_directories(options.logDir, ignored);
            for (int run = 1; run <= options.runs; ++run) {
                KillPlan plan = Plan();
                ++summary.killsByKind[KindName(plan.kind)];
                std::optional<InFlight> inFlight;
                if (!PlayUntilKilled(run, plan, inFlight))
                    break;
                if (!Check(run, inFlight))
                    break;
                ++summary.runs;
            }
            return summary;
        }

    private:
        KillPlan Plan()
        {
            KillPlan plan;
            int roll = Uniform(0, 99);
            plan.kind = roll < 10 ? KillKind::AtStart
                : roll < 65       ? KillKind::AfterWord
                : roll < 80       ? KillKind::AfterUnlockWait
                                  : KillKind::AfterAnyCommand;
            wordsThisRun = Uniform(1, std::max(1, options.maxWordsPerRun));
            switch (plan.kind) {
            case KillKind::AtStart:
                plan.delay = std::chrono::microseconds(Uniform(0, 80000));
                break;
            case KillKind::AfterWord:
                plan.target = Uniform(0, wordsThisRun - 1);
                plan.delay = std::chrono::microseconds(Uniform(0, 2000));
                break;
            case KillKind::AfterUnlockWait:
                plan.target = Uniform(0, 1);
                plan.delay = std::chrono::microseconds(Uniform(0, 30000));
                break;
            case KillKind::AfterAnyCommand:
                plan.target = Uniform(1, 30 * wordsThisRun);
                plan.delay = std::chrono::microseconds(Uniform(0, 2000));
                break;
            }
            return plan;
        }
        int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

        void Say(const std::string& line)
        {
            if (options.report)
                options.report(line);
        }
        bool Fail(const std::string& line)
        {
            summary.failures.push_back(line);
            Say("FAILED: " + line);
            return false;
        }

        GameProcess::Options Launch(const std::string& logName, std::uint32_t gameSeed, std::string first)
        {
            GameProcess::Options o;
            o.binary = options.binary;
            o.args = { "--headless", "--data-dir", options.dataDir.string(), "--seed",
                std::to_string(gameSeed) };
            if (options.offline)
                o.args.push_back("--offline");
            o.logFile = options.logDir / logName;
            o.firstInput = std::move(first);
            return o;
        }

        // ---- one run: play, then the kill ----

        // Sends one command; when it is the plan's kill point, kills the game after the plan's delay
        // and returns false.
        bool Send(GameProcess& game, const std::string& command, bool killPoint = false)
        {
            ++commandsSent;
            game.Send(command + "\n");
            if (killPoint || (plan.kind == KillKind::AfterAnyCommand && commandsSent == plan.target)) {
                std::this_thread::sleep_for(plan.delay);
                game.Kill(SIGKILL);
                killed = true;
                return false;
            }
            return true;
        }

        // Reads answers up to the next dump; an `error:` answer means the harness tapped wrong.
        std::optional<json::Document> ReadDump(GameProcess& game, int run)
        {
            for (;;) {
                auto line = game.ReadLine();
                if (!line) {
                    Fail("run " + std::to_string(run) + ": the game stopped answering");
                    return std::nullopt;
                }
                if (line->starts_with("error:")) {
                    Fail("run " + std::to_string(run) + ": the driver answered " + *line);
                    return std::nullopt;
                }
                if (line->starts_with("{\"frame\"")) {
                    json::Document d = json::Document::Parse(*line);
                    if (d.Ok())
                        return d;
                    Fail("run " + std::to_string(run) + ": unreadable dump: " + d.Error());
                    return std::nullopt;
                }
            }
        }
        std::optional<json::Document> Ask(GameProcess& game, int run, const std::string& commands)
        {
            if (!Send(game, commands))
                return std::nullopt;
            if (!Send(game, "dump"))
                return std::nullopt;
            return ReadDump(game, run);
        }

        // The taps that spell `answer` from the letter row of `dump`: a free slot per letter, left to
        // right into the empty answer row.
        std::optional<std::vector<std::string>> Taps(const json::Document& dump, const std::string& answer)
        {
            json::Value question = dump.Root()["question"], row = dump.Root()["answer"];
            if (row.Size() != answer.size())
                return std::nullopt;
            std::vector<bool> taken(question.Size(), false);
            std::vector<std::string> taps;
            for (std::size_t j = 0; j < answer.size(); ++j) {
                if (row[j]["state"].AsString() != "empty")
                    return std::nullopt;
                std::string letter(1, static_cast<char>(std::toupper(static_cast<unsigned char>(answer[j]))));
                std::size_t i = 0;
                while (i < question.Size()
                    && (taken[i] || question[i]["state"].AsString() != "free"
                        || question[i]["letter"].AsString() != letter))
                    ++i;
                if (i == question.Size())
                    return std::nullopt;
                taken[i] = true;
                taps.push_back("tap question " + std::to_string(i));
                taps.push_back("tap answer " + std::to_string(j));
            }
            return taps;
        }

        // Opens the level the game would open, plays words into it, wins it and goes on to the next,
        // reporting every saved word and unlock, until the plan's kill point.
        bool PlayUntilKilled(int run, const KillPlan& thePlan, std::optional<InFlight>& inFlight)
        {
            plan = thePlan;
            commandsSent = 0;
            killed = false;
            const std::uint32_t gameSeed = static_cast<std::uint32_t>(Uniform(1, 1 << 30));
            const std::string runName
                = "run " + std::to_string(run) + " (seed " + std::to_string(gameSeed) + ")";
            if (plan.kind == KillKind::AtStart) {
                GameProcess game(
                    Launch("run-" + std::to_string(run) + ".log", gameSeed, "open GamePlay\ndump\n"));
                if (!game.Running())
                    return Fail(runName + ": the game did not start");
                std::this_thread::sleep_for(plan.delay);
                game.Kill(SIGKILL);
                Say(runName + ": killed " + std::to_string(plan.delay.count()) + " us after the start");
                return true;
            }
            GameProcess game(Launch("run-" + std::to_string(run) + ".log", gameSeed, ""));
            if (!game.Running())
                return Fail(runName + ": the game did not start");

            int wordsPlayed = 0, wins = 0;
            auto dump = Ask(game, run, "open GamePlay");
            while (dump) {
                json::Value root = dump->Root();
                const int level = static_cast<int>(root["global"]["level"].AsInt().value_or(0));
                if (level < 1 || root["screen"].AsString() != "GamePlay")
                    return Fail(runName + ": no level open");
                if (root["nodes"]["InformationPanel"]["active"].AsBool().value_or(false)) {
                    dump = Ask(game, run, "tap @HideInformationPopup");
                    continue;
                }
                // A won level played again starts its record afresh: what it held may go.
                auto stored = ParseRecord(root["prefs"][LevelKey(level)].AsString().value_or(""));
                if (stored && stored->Complete())
                    expected.words.erase(level);
                for (const auto& word : expected.words[level]) {
                    auto shown = Strings(root["play"]["answersShowed"]);
                    if (std::find(shown.begin(), shown.end(), word) == shown.end())
                        return Fail(runName + ": level " + std::to_string(level)
                            + " opened without the saved '" + word + "'");
                }
                auto toShow = Strings(root["play"]["answersToShow"]);
                if (toShow.empty())
                    return Fail(runName + ": level " + std::to_string(level) + " has nothing left to find");

                for (std::size_t a = 0; a < toShow.size() && dump; ++a) {
                    const std::string& answer = toShow[a];
                    const bool last = a + 1 == toShow.size();
                    auto taps = Taps(*dump, answer);
                    if (!taps)
                        return Fail(runName + ": cannot spell '" + answer + "' from the letter row");
                    for (std::size_t t = 0; t < taps->size(); ++t) {
                        bool killHere = t + 1 == taps->size() && plan.kind == KillKind::AfterWord
                            && wordsPlayed == plan.target;
                        if (!Send(game, (*taps)[t], killHere)) {
                            if (killHere)
                                inFlight = InFlight { level, answer };
                            return Killed(runName, KindName(plan.kind));
                        }
                    }
                    // The flash, the letters going back one by one and input coming back; or, after the
                    // last answer, the flash and the well-done panel that raises "NextLevel".
                    std::ostringstream wait;
                    wait << "wait " << (1.0 + 0.2 * static_cast<double>(answer.size()) + 0.4);
                    bool unlockKill = last && plan.kind == KillKind::AfterUnlockWait && wins == plan.target;
                    if (!Send(game, wait.str(), unlockKill)) {
                        if (unlockKill)
                            inFlight = InFlight { level, "" };
                        return Killed(runName, KindName(plan.kind));
                    }
                    if (!Send(game, "dump"))
                        return Killed(runName, KindName(plan.kind));
                    dump = ReadDump(game, run);
                    if (!dump)
                        return false;
                    if (!TakeReports(runName, level, answer, *dump))
                        return false;
                    ++wordsPlayed;
                    for (int tries = 0; !last && dump && IsBusy(*dump); ++tries) {
                        if (tries == 20)
                            return Fail(runName + ": the letters never came back");
                        dump = Ask(game, run, "wait 0.5");
                    }
                    if (!dump)
                        return killed ? Killed(runName, KindName(plan.kind)) : false;
                    if (last) {
                        auto next = dump->Root()["prefs"]["NextLevel"].AsInt();
                        if (!dump->Root()["nodes"]["WellDonePanel"]["active"].AsBool().value_or(false))
                            return Fail(
                                runName + ": level " + std::to_string(level) + " won without its panel");
                        if (next && *next > expected.nextLevel) {
                            expected.nextLevel = static_cast<int>(*next);
                            summary.highestNextLevel = std::max(summary.highestNextLevel, expected.nextLevel);
                            ++summary.unlocksReported;
                            Say(runName + ": level " + std::to_string(level) + " won, NextLevel "
                                + std::to_string(*next) + " saved");
                        }
                        ++wins;
                    }
                }
                if (!dump)
                    return killed ? Killed(runName, KindName(plan.kind)) : false;
                if (wordsPlayed >= wordsThisRun && plan.kind != KillKind::AfterUnlockWait)
                    break;
                if (wordsPlayed >= 4 * options.maxWordsPerRun + 8)
                    break; // A plan whose point never comes (a win that needs more words than any run plays).
                dump = Ask(game, run, "open GamePlay level " + std::to_string(level + 1));
            }
            if (killed)
                return Killed(runName, KindName(plan.kind));
            if (!dump)
                return false;
            // The plan's point did not come: a kill at a random moment of the idle game.
            plan.delay = std::chrono::microseconds(Uniform(0, 2000));
            std::this_thread::sleep_for(plan.delay);
            game.Kill(SIGKILL);
            return Killed(runName, "idle, its words played");
        }

        static bool IsBusy(const json::Document& dump)
        {
            json::Value play = dump.Root()["play"];
            return play["isRemoving"].AsBool().value_or(false) || play["isBlinking"].AsBool().value_or(false);
        }

        // The saved records the game logged since the previous dump: each one is a reported word.
        bool TakeReports(
            const std::string& runName, int level, const std::string& answer, const json::Document& dump)
        {
            json::Value log = dump.Root()["log"];
            bool accepted = false;
            const std::string prefix = "SavedMainGame UpdateGameDetails -- ";
            for (std::size_t i = 0; i < log.Size(); ++i) {
                std::string line(log[i].AsString().value_or(""));
                if (!line.starts_with(prefix))
                    continue;
                std::string rest = line.substr(prefix.size());
                auto cut = rest.find(" -- ");
                if (cut == std::string::npos)
                    return Fail(runName + ": unreadable log line '" + line + "'");
                int savedLevel = std::atoi(rest.substr(0, cut).c_str());
                auto record = ParseRecord(rest.substr(cut + 4));
                if (!record)
                    return Fail(runName + ": unreadable record in '" + line + "'");
                for (const auto& w : record->words)
                    expected.words[savedLevel].insert(w);
                accepted = accepted || (savedLevel == level && record->words.count(answer) > 0);
                ++summary.wordsReported;
                Say(runName + ": level " + std::to_string(savedLevel)
                    + " word saved: " + rest.substr(cut + 4));
            }
            if (!accepted)
                return Fail(
                    runName + ": '" + answer + "' on level " + std::to_string(level) + " was not accepted");
            auto inPrefs = ParseRecord(dump.Root()["prefs"][LevelKey(level)].AsString().value_or(""));
            if (!inPrefs || !inPrefs->words.count(answer))
                return Fail(
                    runName + ": '" + answer + "' was logged as saved but the store does not show it");
            return true;
        }

        bool Killed(const std::string& runName, const std::string& where)
        {
            Say(runName + ": killed " + where + " (+" + std::to_string(plan.delay.count()) + " us, "
                + std::to_string(commandsSent) + " commands)");
            return true;
        }

        // ---- after the kill: the store opens cleanly and holds what was reported ----

        bool Check(int run, const std::optional<InFlight>& inFlight)
        {
            const std::string who = "check after run " + std::to_string(run);
            const std::string logName = "check-" + std::to_string(run) + ".log";
            GameProcess game(Launch(logName, 1, "dump\nquit\n"));
            if (!game.Running())
                return Fail(who + ": the game did not start");
            int status = game.Finish();
            std::string log = ReadAll(options.logDir / logName);
            if (status != 0)
                return Fail(who + ": the game ended with status " + std::to_string(status) + ": " + log);
            for (const char* bad : { "damaged", "Preferences:", "already running", "malformed" })
                if (log.find(bad) != std::string::npos)
                    return Fail(who + ": the store did not open cleanly: " + log);
            for (const auto& entry : fs::directory_iterator(options.dataDir))
                if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                    return Fail(who + ": a damaged copy was made: " + entry.path().string());
            if (game.answers.empty() || !game.answers[0].starts_with("{"))
                return Fail(who + ": no dump");
            json::Document dump = json::Document::Parse(game.answers[0]);
            json::Value prefs = dump.Root()["prefs"];

            bool whole = true;
            const int nextLevel = static_cast<int>(prefs["NextLevel"].AsInt().value_or(1));
            if (nextLevel < expected.nextLevel)
                whole = Fail(who + ": NextLevel is " + std::to_string(nextLevel) + ", reported "
                    + std::to_string(expected.nextLevel));
            std::size_t words = 0;
            for (const auto& [level, must] : expected.words) {
                auto record = ParseRecord(prefs[LevelKey(level)].AsString().value_or(""));
                for (const auto& w : must) {
                    ++words;
                    if (!record || !record->words.count(w))
                        whole = Fail(who + ": level " + std::to_string(level) + " lost '" + w + "' (record "
                            + std::string(prefs[LevelKey(level)].AsString().value_or("absent")) + ")");
                }
            }
            if (inFlight) {
                bool saved;
                if (inFlight->word.empty()) {
                    saved = nextLevel > inFlight->level;
                    if (saved)
                        expected.nextLevel = std::max(expected.nextLevel, nextLevel);
                } else {
                    auto record = ParseRecord(prefs[LevelKey(inFlight->level)].AsString().value_or(""));
                    saved = record && record->words.count(inFlight->word);
                    if (saved) // Not reported, but in the store: from now on it must stay.
                        expected.words[inFlight->level].insert(inFlight->word);
                }
                ++(saved ? summary.inFlightSaved : summary.inFlightNotSaved);
            }
            summary.highestNextLevel = std::max(summary.highestNextLevel, nextLevel);
            if (whole)
                Say(who + ": the store opened cleanly; NextLevel " + std::to_string(nextLevel) + ", all "
                    + std::to_string(words) + " reported words of " + std::to_string(expected.words.size())
                    + " levels are there");
            return whole;
        }

        const Options& options;
        std::mt19937 random;
        Summary summary;
        Expected expected;
        KillPlan plan;
        int wordsThisRun = 1;
        int commandsSent = 0;
        bool killed = false;
    };

} // namespace detail

inline Summary Run(const Options& options) { return detail::Harness(options).Run(); }

} // namespace bench::durability
