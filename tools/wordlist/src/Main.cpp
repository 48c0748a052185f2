// Main.cpp — the word-list builder: reads the lexicons and tables, plans the levels, writes the list.
#include "CatalogueWriter.h"
#include "Input.h"
#include "LevelPlan.h"
#include "Lexicon.h"
#include "Meaning.h"
#include "Tables.h"
#include "WordJudge.h"
#include "WordNet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace wordlist;

// The paths of one run. ParseOptions insists on data and out, which have no default; an empty
// report or lint path means that file is not written.
struct Options {
    std::filesystem::path scowl = "/usr/share/dict/scowl";
    std::filesystem::path wordNet = "/usr/share/wordnet";
    std::filesystem::path data;
    std::filesystem::path out;
    std::filesystem::path report; // Optional: every removed word and dropped group, for review.
    std::filesystem::path lint; // Optional: word, meaning and rule of every meaning the lint flags.
};

// The lists a level's words come from: the common spellings, the American ones and the British ones and
// common variants, so that no valid spelling of either side is rejected.
const std::vector<std::string> Categories
    = { "english-words", "american-words", "british-words", "variant_1-words" };
// The lists of the spellings the game demands.
const std::vector<std::string> AmericanCategories = { "english-words", "american-words" };

// Arguments are read as pairs of flag and value, and a flag given twice keeps its last value. An
// unknown flag is reported before a missing required one.
std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--scowl")
            options.scowl = argv[i + 1];
        else if (flag == "--wordnet")
            options.wordNet = argv[i + 1];
        else if (flag == "--data")
            options.data = argv[i + 1];
        else if (flag == "--out")
            options.out = argv[i + 1];
        else if (flag == "--report")
            options.report = argv[i + 1];
        else if (flag == "--lint")
            options.lint = argv[i + 1];
        else {
            Fail("unknown option " + flag);
            return std::nullopt;
        }
    }
    // The program name plus whole pairs makes argc odd. An even argc means a last argument without
    // a partner, which the loop above passes over in silence.
    if (argc % 2 == 0 || options.data.empty() || options.out.empty()) {
        Fail("usage: wordlist-builder --data DIR --out FILE [--scowl DIR] [--wordnet DIR] [--report FILE] "
             "[--lint FILE]");
        return std::nullopt;
    }
    return options;
}

// The last guard before writing: every property the game relies on, naming the first word that breaks one.
bool CheckLevels(const std::vector<Level>& levels)
{
    std::string previous;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Level& level = levels[i];
        // Returns false every time, so that each check can report and leave in one statement.
        auto fault = [&](const std::string& word, const std::string& what) {
            Fail("level " + std::to_string(i + 1) + " (\"" + level.letters + "\"): \"" + word + "\" " + what);
            return false;
        };
        if (level.answers.empty())
            return fault("", "has no answers");
        std::set<std::string> seen;
        for (const Answer& answer : level.answers) {
            // Sorting gives the group's key, "tea" and "eat" both becoming "aet". The comparison
            // therefore also fails when level.letters is not itself sorted.
            std::string sorted = answer.word;
            std::sort(sorted.begin(), sorted.end());
            if (sorted != level.letters || !IsGameSpelling(answer.word))
                return fault(answer.word, "is not spelled from the level's letters in lower case");
            if (!seen.insert(answer.word).second)
                return fault(answer.word, "is an answer twice");
            if (answer.meaning.empty() || answer.meaning.find('\n') != std::string::npos)
                return fault(answer.word, "has no one-line meaning");
            // Read as unsigned because the dash in a meaning is several bytes of 0x80 and up; as
            // signed char they would be negative and count as control characters.
            for (unsigned char c : answer.meaning)
                if (c < 0x20)
                    return fault(answer.word, "has a control character in its meaning");
        }
        // There must be strictly more arrangements than answers. The cap of one above the answer
        // count is enough to tell: "aab" has three arrangements, so two answers pass (3 against 2)
        // and three would fail (3 against 3).
        if (Arrangements(level.letters, level.answers.size() + 1) <= level.answers.size())
            return fault(level.answers.front().word, "leaves no arrangement that is not an answer");
        if (level.letters == previous)
            return fault(level.answers.front().word, "has the same letters as the level before");
        previous = level.letters;
    }
    return true;
}

// The sizes 60 and 70, the first 300 and the band width of 200 are written out here and repeat the
// defaults in PlanRules, which this function does not receive. Change them together, or the
// printed text will no longer match the plan.
void PrintCounts(const Plan& plan, std::ostream& out)
{
    const PlanReport& report = plan.report;
    out << "groups of two or more words up to size 60: " << report.groups << '\n';
    out << "levels: " << plan.levels.size() << " (" << report.multiLevels << " with two or more answers, "
        << report.singleLevels << " with one); " << report.laterLevels
        << " moved after the first 300 for a less than everyday answer\n";
    std::map<std::size_t, int> byLength;
    std::map<std::size_t, int> byAnswers;
    for (const Level& level : plan.levels) {
        ++byLength[level.letters.size()];
        ++byAnswers[level.answers.size()];
    }
    out << "by length:";
    for (auto [length, count] : byLength)
        out << ' ' << length << ':' << count;
    out << "\nby answers:";
    for (auto [answers, count] : byAnswers)
        out << ' ' << answers << ':' << count;
    out << "\ngroups dropped:\n";
    for (const auto& [reason, count] : report.dropped)
        out << "  " << count << "  " << reason << '\n';
    out << "words removed (up to size 70 for offence, 60 otherwise):\n";
    for (const auto& [kind, count] : report.removedWords)
        out << "  " << count << "  " << kind << '\n';
    // The difficulty table, ready for the README.
    out << "| levels | mean length | mean answers | one answer | hardest Zipf: mean | lowest | hardest size: "
           "median | mean score |\n";
    out << "|---|---|---|---|---|---|---|---|\n";
    char row[160];
    for (const Band& band : Bands(plan.levels, 200)) {
        // singleShare is a fraction, so 0.25 is printed as 25%. snprintf cuts a row at the
        // buffer's size instead of writing past it.
        std::snprintf(row, sizeof row, "| %zu–%zu | %.2f | %.2f | %.0f%% | %.2f | %.2f | %d | %.1f |\n",
            band.first, band.last, band.meanLength, band.meanAnswers, 100 * band.singleShare,
            band.meanHardestFamiliarity, band.minHardestFamiliarity, band.medianHardestSize, band.meanScore);
        out << row;
    }
}

} // namespace

// Returns 2 for a bad command line, 1 when loading, checking or writing fails, and 0 once the
// catalogue is written. The steps run in the order load, plan, check, lint, write, print.
int main(int argc, char** argv)
{
    auto options = ParseOptions(argc, argv);
    if (!options)
        return 2;
    PlanRules rules;
    // Loaded up to offensiveMaxSize (70), not just answerMaxSize (60), because an offensive word
    // between the two still counts against its group.
    auto lexicon = LoadLexicon(options->scowl, Categories, rules.offensiveMaxSize);
    // Clearing the lexicon discards half-read counts and makes this failure look like a failed
    // word list to the steps below.
    if (lexicon && !LoadSpokenCounts(options->data / SpokenCountsFile, *lexicon))
        lexicon.reset();
    // Each load runs only if the one before it succeeded, so the first failure ends the chain and
    // a single test below covers them all.
    auto wordNet = lexicon ? WordNet::Load(options->wordNet) : std::nullopt;
    auto tables = wordNet ? LoadTables(options->data) : std::nullopt;
    // The American spellings: whatever only the British and variant lists add is another spelling.
    auto american
        = tables ? LoadLexicon(options->scowl, AmericanCategories, rules.offensiveMaxSize) : std::nullopt;
    if (!lexicon || !wordNet || !tables || !american) {
        Fail("stopped; " + options->out.string() + " is unchanged");
        return 1;
    }
    // Adds each word that is in the full lexicon but neither in the American lists nor named in
    // americanAlso. This has to come before the judge is built from the tables and the planner
    // uses it.
    for (const auto& [word, size] : lexicon->sizes)
        if (!american->sizes.count(word) && !tables->americanAlso.count(word))
            tables->otherSpellings.insert(word);
    WordJudge judge(*wordNet, *tables);
    Plan plan = PlanLevels(*lexicon, judge, rules);
    // Checked before any file is written, which is what makes the "is unchanged" message true.
    if (!CheckLevels(plan.levels)) {
        Fail("stopped; " + options->out.string() + " is unchanged");
        return 1;
    }
    // The meaning lint: what a reader should look at first.
    std::map<std::string, int> lintCounts;
    std::string lintText;
    std::vector<std::string> lintLines;
    // Lint findings are only collected and never stop the run. An answer that breaks two rules
    // gives two rows and is counted once under each rule.
    for (const Level& level : plan.levels)
        for (const Answer& answer : level.answers)
            for (const std::string& rule : LintMeaning(answer.word, answer.meaning)) {
                ++lintCounts[rule];
                // Tabs can separate the columns because CheckLevels has already refused any
                // meaning with a tab, a line break or another control character.
                lintText += answer.word + '\t' + answer.meaning + '\t' + rule + '\n';
                lintLines.push_back("lint " + answer.word + ": " + rule + ": " + answer.meaning);
            }
    // The lint file and the report are written before the catalogue, so a failure in either one
    // ends the run with the catalogue not yet touched.
    if (!options->lint.empty() && !WriteAtomically(options->lint, lintText))
        return 1;
    if (!options->report.empty()) {
        // The first word of each line, "lint", "dropped" or "removed", tells the three kinds apart
        // in the one file.
        std::string text;
        for (const std::string& line : lintLines)
            text += line + '\n';
        for (const std::string& line : plan.report.droppedExamples)
            text += "dropped " + line + '\n';
        for (const std::string& line : plan.report.removedLines)
            text += "removed " + line + '\n';
        if (!WriteAtomically(options->report, text))
            return 1;
    }
    // The catalogue comes last of the files, and the counts are printed only after it succeeds, so
    // a printed table describes levels that were written.
    if (!WriteAtomically(options->out, CatalogueText(plan.levels)))
        return 1;
    PrintCounts(plan, std::cout);
    std::cout << "meaning lint:";
    for (const auto& [rule, count] : lintCounts)
        std::cout << "  " << count << ' ' << rule << ';';
    std::cout << '\n';
    return 0;
}
