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

    bool AnswerFirst(const Answer& a, const Answer& b)
    {
        return std::tie(a.size, b.tagCount, a.word) < std::tie(b.size, a.tagCount, b.word);
    }

} // namespace

bool IsRare(const Answer& answer, const PlanRules& rules)
{
    return answer.size >= rules.rareMinSize && answer.tagCount == 0;
}

int FamiliarityPoints(int size)
{
    // SCOWL's sizes, most familiar first: 10, 20, 35, 40, 50, 55, 60.
    if (size <= 10)
        return 0;
    if (size <= 20)
        return 5;
    if (size <= 35)
        return 10;
    if (size <= 40)
        return 15;
    if (size <= 50)
        return 20;
    if (size <= 55)
        return 25;
    return 30;
}

int LevelScore(const Level& level)
{
    int length = static_cast<int>(level.letters.size());
    int answers = static_cast<int>(level.answers.size());
    return 10 * (length - 3) + 5 * (answers - 1) + FamiliarityPoints(level.HardestSize());
}

namespace {

    // The tag count of the least used of the rarest answers: more use, easier to think of.
    int HardestTagCount(const Level& level)
    {
        int hardestSize = level.HardestSize();
        int tagCount = 0;
        bool any = false;
        for (const Answer& answer : level.answers)
            if (answer.size == hardestSize && (!any || answer.tagCount < tagCount)) {
                tagCount = answer.tagCount;
                any = true;
            }
        return tagCount;
    }

} // namespace

int Level::HardestSize() const
{
    int hardest = 0;
    for (const Answer& answer : answers)
        hardest = std::max(hardest, answer.size);
    return hardest;
}

std::vector<Band> Bands(const std::vector<Level>& levels, std::size_t width)
{
    std::vector<Band> bands;
    for (std::size_t start = 0; width > 0 && start < levels.size(); start += width) {
        std::size_t end = std::min(levels.size(), start + width);
        double n = static_cast<double>(end - start);
        Band band;
        band.first = start + 1;
        band.last = end;
        std::vector<int> hardest;
        for (std::size_t i = start; i < end; ++i) {
            const Level& level = levels[i];
            band.meanLength += static_cast<double>(level.letters.size()) / n;
            band.meanAnswers += static_cast<double>(level.answers.size()) / n;
            band.singleShare += (level.answers.size() == 1 ? 1.0 : 0.0) / n;
            band.meanHardestSize += level.HardestSize() / n;
            band.meanScore += LevelScore(level) / n;
            hardest.push_back(level.HardestSize());
        }
        std::sort(hardest.begin(), hardest.end());
        band.medianHardestSize = hardest[hardest.size() / 2];
        bands.push_back(band);
    }
    return bands;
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

    // The curve: one score for every level, so lengths interleave and no length starts over easy.
    // Single-answer levels of the most familiar words are shared out evenly over the lengths they
    // fit, enough to reach the target, and take their place by the same score.
    std::sort(singles.begin(), singles.end(), [](const Level& a, const Level& b) {
        const Answer& x = a.answers.front();
        const Answer& y = b.answers.front();
        return std::tie(x.size, y.tagCount, x.word) < std::tie(y.size, x.tagCount, y.word);
    });
    std::size_t wanted = rules.targetLevels > multis.size() ? rules.targetLevels - multis.size() : 0;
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
    report.multiLevels = static_cast<int>(multis.size());
    plan.levels = std::move(multis);
    for (auto& [length, pool] : singlesByLength)
        for (std::size_t i = 0; i < quota[length]; ++i) {
            plan.levels.push_back(std::move(pool[i]));
            ++report.singleLevels;
        }
    // Equal scores: the hardest answer met more often in use first, then the letters, which mixes the
    // lengths of one score rather than running them short to long.
    std::sort(plan.levels.begin(), plan.levels.end(), [](const Level& a, const Level& b) {
        return std::make_tuple(LevelScore(a), -HardestTagCount(a), a.letters)
            < std::make_tuple(LevelScore(b), -HardestTagCount(b), b.letters);
    });
    return plan;
}

} // namespace wordlist
