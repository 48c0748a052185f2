// LevelPlan.cpp — grouping, the fairness rules, answer order and the difficulty curve.
#include "LevelPlan.h"

#include <algorithm>
#include <tuple>

namespace wordlist {

namespace {

    const char* VerdictName(Verdict verdict)
    {
        switch (verdict) {
        case Verdict::Answer:
            return "answer";
        case Verdict::Offensive:
            return "offensive";
        case Verdict::Unfamiliar:
            return "unfamiliar";
        case Verdict::NoMeaning:
            return "no meaning";
        }
        return "?";
    }

    // How far from everyday the hardest answer is: 0 for the most familiar words.
    int FamiliarityTier(int size)
    {
        if (size <= 20)
            return 0;
        if (size <= 35)
            return 1;
        if (size <= 50)
            return 2;
        return 3;
    }

    // Within one length: more answers and rarer words come later.
    int Difficulty(const Level& level)
    {
        return static_cast<int>(level.answers.size()) - 2 + FamiliarityTier(level.HardestSize());
    }

    bool AnswerFirst(const Answer& a, const Answer& b)
    {
        return std::tie(a.size, b.tagCount, a.word) < std::tie(b.size, a.tagCount, b.word);
    }

} // namespace

bool IsRare(const Answer& answer, const PlanRules& rules)
{
    return answer.size >= rules.rareMinSize && answer.tagCount == 0;
}

int Level::HardestSize() const
{
    int hardest = 0;
    for (const Answer& answer : answers)
        hardest = std::max(hardest, answer.size);
    return hardest;
}

unsigned long long Arrangements(std::string letters, unsigned long long cap)
{
    std::sort(letters.begin(), letters.end());
    unsigned long long count = 0;
    do {
        if (++count >= cap)
            break;
    } while (std::next_permutation(letters.begin(), letters.end()));
    return count;
}

Plan PlanLevels(const Lexicon& lexicon, const WordJudge& judge, const PlanRules& rules)
{
    Plan plan;
    PlanReport& report = plan.report;
    std::map<std::string, std::vector<std::string>> groups; // Sorted letters -> words, alphabetical.
    for (const auto& [word, size] : lexicon.sizes) {
        if (size > rules.offensiveMaxSize)
            continue;
        std::string key = word;
        std::sort(key.begin(), key.end());
        groups[key].push_back(word);
    }
    std::map<std::string, Judgement> judged;
    auto judge1 = [&](const std::string& word) -> const Judgement& {
        auto it = judged.find(word);
        if (it == judged.end())
            it = judged.emplace(word, judge.Judge(word)).first;
        return it->second;
    };
    auto sizeOf = [&](const std::string& word) { return lexicon.sizes.at(word); };

    std::vector<Level> multis;
    std::vector<Level> singles;
    for (const auto& [letters, words] : groups) {
        std::vector<std::string> inPlay;
        for (const std::string& word : words)
            if (sizeOf(word) <= rules.answerMaxSize)
                inPlay.push_back(word);
        if (inPlay.empty())
            continue;
        bool isGroup = inPlay.size() >= 2;
        if (isGroup)
            ++report.groups;
        auto drop = [&](const std::string& reason, const std::string& word) {
            if (!isGroup)
                return;
            ++report.dropped[reason];
            report.droppedExamples.push_back(letters + ": " + reason + " \"" + word + "\"");
        };
        std::string offensive;
        for (const std::string& word : words) {
            // Only words the game could ever show or accept are judged for offence: the rest of the
            // lexicon is never on the board.
            std::string why;
            if (judge.IsOffensive(word, &why) && offensive.empty())
                offensive = word;
        }
        if (!offensive.empty()) {
            drop("an offensive word up to size " + std::to_string(rules.offensiveMaxSize), offensive);
            continue;
        }
        Level level;
        level.letters = letters;
        std::string meaningless;
        std::string unsuitable;
        for (const std::string& word : inPlay) {
            const Judgement& judgement = judge1(word);
            if (judgement.verdict == Verdict::Answer) {
                level.answers.push_back(
                    { word, judgement.meaning.text, sizeOf(word), judgement.meaning.tagCount });
                continue;
            }
            if (judgement.verdict == Verdict::NoMeaning && meaningless.empty())
                meaningless = word;
            // Found only through its meaning: blocks the level like a listed word, never left out.
            if (judgement.verdict == Verdict::Offensive && unsuitable.empty())
                unsuitable = word;
        }
        if (!unsuitable.empty()) {
            drop("a word up to size " + std::to_string(rules.answerMaxSize) + " is unsuitable", unsuitable);
            continue;
        }
        if (!meaningless.empty()) {
            drop("a word up to size " + std::to_string(rules.answerMaxSize) + " has no meaning", meaningless);
            continue;
        }
        auto rare = std::find_if(level.answers.begin(), level.answers.end(),
            [&rules](const Answer& answer) { return IsRare(answer, rules); });
        if (rare != level.answers.end()) {
            drop("a rare word (size " + std::to_string(rules.rareMinSize)
                    + " or more, never tagged) would be demanded",
                rare->word);
            continue;
        }
        std::sort(level.answers.begin(), level.answers.end(), AnswerFirst);
        if (level.answers.empty()) {
            drop("no answer is left", inPlay.front());
            continue;
        }
        if (level.answers.front().size > rules.commonMaxSize) {
            drop("no answer up to size " + std::to_string(rules.commonMaxSize), level.answers.front().word);
            continue;
        }
        if (Arrangements(letters, level.answers.size() + 1) <= level.answers.size()) {
            drop("every arrangement is an answer", level.answers.front().word);
            continue;
        }
        if (level.answers.size() >= 2) {
            multis.push_back(std::move(level));
            continue;
        }
        if (isGroup)
            ++report.dropped["one answer is left (kept as a single-answer candidate)"];
        const Answer& only = level.answers.front();
        if (letters.size() >= rules.singleMinLength && only.size <= rules.singleMaxSize
            && !judge1(only.word).meaning.isInflection) {
            level.isSingle = true;
            singles.push_back(std::move(level));
        }
    }
    for (const auto& [word, judgement] : judged) {
        if (judgement.verdict == Verdict::Answer)
            continue;
        ++report.removedWords[VerdictName(judgement.verdict)];
        report.removedLines.push_back(word + " (" + std::to_string(sizeOf(word))
            + "): " + VerdictName(judgement.verdict) + ", " + judgement.reason);
    }
    for (const auto& [letters, words] : groups)
        for (const std::string& word : words) {
            std::string why;
            if (!judged.count(word) && judge.IsOffensive(word, &why)) {
                ++report.removedWords["offensive"];
                report.removedLines.push_back(
                    word + " (" + std::to_string(sizeOf(word)) + "): offensive, " + why);
            }
        }

    // The curve: by length; within a length by difficulty; single-answer levels of the most familiar
    // words spread evenly through the lengths they fit, enough to reach the target.
    auto byDifficulty = [](const Level& a, const Level& b) {
        return std::make_tuple(a.letters.size(), Difficulty(a), a.answers.size(), a.HardestSize(), a.letters)
            < std::make_tuple(b.letters.size(), Difficulty(b), b.answers.size(), b.HardestSize(), b.letters);
    };
    std::sort(multis.begin(), multis.end(), byDifficulty);
    std::sort(singles.begin(), singles.end(), [](const Level& a, const Level& b) {
        const Answer& x = a.answers.front();
        const Answer& y = b.answers.front();
        return std::tie(x.size, y.tagCount, x.word) < std::tie(y.size, x.tagCount, y.word);
    });
    std::size_t wanted = rules.targetLevels > multis.size() ? rules.targetLevels - multis.size() : 0;
    // Share the singles out over the lengths evenly, taking the most familiar of each length.
    std::map<std::size_t, std::vector<Level>> singlesByLength;
    for (Level& level : singles)
        singlesByLength[level.letters.size()].push_back(std::move(level));
    std::map<std::size_t, std::size_t> quota;
    for (std::size_t given = 0; given < wanted;) {
        bool any = false;
        for (auto& [length, pool] : singlesByLength) {
            if (given < wanted && quota[length] < pool.size()) {
                ++quota[length];
                ++given;
                any = true;
            }
        }
        if (!any)
            break;
    }
    std::map<std::size_t, std::vector<Level>> multisByLength;
    for (Level& level : multis)
        multisByLength[level.letters.size()].push_back(std::move(level));
    for (const auto& [length, pool] : singlesByLength)
        multisByLength[length]; // A length with singles only still gets its block.
    for (auto& [length, block] : multisByLength) {
        std::vector<Level> chosen;
        if (auto pool = singlesByLength.find(length); pool != singlesByLength.end()) {
            std::size_t take = quota[length];
            for (std::size_t i = 0; i < take; ++i)
                chosen.push_back(std::move(pool->second[i]));
        }
        // Merge: single k of n goes after (k+1)/(n+1) of the block, so they spread over the block.
        std::size_t total = block.size() + chosen.size();
        std::size_t nextSingle = 0;
        std::size_t nextMulti = 0;
        for (std::size_t position = 0; position < total; ++position) {
            bool placeSingle = nextSingle < chosen.size()
                && (nextMulti >= block.size()
                    || (nextSingle + 1) * (total + 1) <= (position + 1) * (chosen.size() + 1));
            if (placeSingle) {
                plan.levels.push_back(std::move(chosen[nextSingle++]));
                ++report.singleLevels;
            } else {
                plan.levels.push_back(std::move(block[nextMulti++]));
                ++report.multiLevels;
            }
        }
    }
    return plan;
}

} // namespace wordlist
