// LevelPlan.cpp — grouping, the fairness rules, answer order and the difficulty curve.
#include "LevelPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace wordlist {

namespace {

    // Words made of the same letters are grouped under those letters in sorted order, and a group
    // becomes a level if it passes a chain of checks. PlanLevels collects the levels with several
    // answers, tops them up towards the target with single-answer ones, sorts them by LevelScore
    // and hands them to SpreadLevels, which reorders them under the placing rules. Judgements are
    // cached along the way and read again for the report, so the report loops must follow the
    // group loop. Bands summarises a list in stretches and changes nothing.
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

    // Smaller size first, then the higher tag count, then the alphabet. The tag counts are swapped
    // between the two sides to make that one field descend.
    bool AnswerFirst(const Answer& a, const Answer& b)
    {
        return std::tie(a.size, b.tagCount, a.word) < std::tie(b.size, a.tagCount, b.word);
    }

} // namespace

// Five points for each half step the familiarity lies below 5.0, up to 30. A word at 3.7 is under
// 5.0, 4.5 and 4.0 but not 3.5, so it gets 15; anything under 2.5 gets the full 30, and exactly
// 5.0 gets none.
int FamiliarityPoints(double familiarity)
{
    int points = 0;
    for (double step = 5.0; points < 30 && familiarity < step; step -= 0.5)
        points += 5;
    return points;
}

// Longer letter sets, more answers and a less familiar hardest answer all raise the score. Five
// letters with three answers, the hardest at 3.7, give 20 + 10 + 15 = 45.
int LevelScore(const Level& level)
{
    int length = static_cast<int>(level.letters.size());
    int answers = static_cast<int>(level.answers.size());
    return 10 * (length - 3) + 5 * (answers - 1) + FamiliarityPoints(level.HardestFamiliarity());
}

int Level::HardestSize() const
{
    int hardest = 0;
    for (const Answer& answer : answers)
        hardest = std::max(hardest, answer.size);
    return hardest;
}

// The hardest answer is the least familiar, so this is a minimum. The first answer seeds it, since
// starting from 0 would hold the result at 0 for positive values; a level without answers gives 0.
double Level::HardestFamiliarity() const
{
    double hardest = 0;
    for (std::size_t i = 0; i < answers.size(); ++i)
        hardest = i == 0 ? answers[i].familiarity : std::min(hardest, answers[i].familiarity);
    return hardest;
}

// Ten levels at width 4 give bands 1-4, 5-8 and 9-10. The means divide by the band's own count, so
// a short last band is not diluted. A width of 0 gives no bands rather than an endless loop.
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
            band.meanHardestFamiliarity += level.HardestFamiliarity() / n;
            band.minHardestFamiliarity = i == start
                ? level.HardestFamiliarity()
                : std::min(band.minHardestFamiliarity, level.HardestFamiliarity());
        }
        std::sort(hardest.begin(), hardest.end());
        // With an even count this takes the upper of the two middle values: sizes 10, 20, 35 and
        // 40 give 35.
        band.medianHardestSize = hardest[hardest.size() / 2];
        bands.push_back(band);
    }
    return bands;
}

// Counts distinct orders of the letters and stops at the cap, as the full number grows
// factorially. next_permutation has to start from sorted letters to visit them all, and it does
// not repeat orders of equal letters: "aab" counts 3. The result is at least 1, even for a cap of
// 0.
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

// Fills the places one by one with the first level in the incoming order that fits, so the list
// must arrive sorted by difficulty. The result counts levels that stood among the early places on
// arrival but are below the early familiarity bar.
int SpreadLevels(std::vector<Level>& levels, const PlanRules& rules)
{
    std::size_t total = levels.size();
    std::size_t singles = static_cast<std::size_t>(std::count_if(
        levels.begin(), levels.end(), [](const Level& level) { return level.answers.size() == 1; }));
    std::size_t spreadOver = total > rules.singleFreeLevels ? total - rules.singleFreeLevels : 0;
    // When the list needs more singles than the share allows, the cap rises to the even pace rather
    // than piling the rest up at the end.
    double width = static_cast<double>(rules.bandWidth);
    double pace = spreadOver > 0 ? static_cast<double>(singles) / static_cast<double>(spreadOver) : 0.0;
    // With a band width of 20 and a share of 0.25 the cap is 5. If 30 singles must spread over 100
    // places, the pace needs 6 a band, and the cap becomes 6.
    std::size_t bandCap = static_cast<std::size_t>(
        std::max(std::floor(rules.singleMaxShare * width), std::ceil(pace * width)));
    std::vector<bool> placed(total, false);
    std::vector<Level> ordered;
    ordered.reserve(total);
    std::size_t singlesPlaced = 0;
    std::size_t singlesInBand = 0;
    std::size_t firstOpen = 0;
    int later = 0;
    for (std::size_t i = 0; i < std::min(total, rules.earlyLevels); ++i)
        if (levels[i].HardestFamiliarity() < rules.earlyMinFamiliarity)
            ++later;
    for (std::size_t place = 0; place < total; ++place) {
        if (rules.bandWidth > 0 && place % rules.bandWidth == 0)
            singlesInBand = 0;
        bool early = place < rules.earlyLevels;
        // Singles keep an even pace: by this place no more than their share of the places open to them.
        std::size_t due = place < rules.singleFreeLevels
            ? 0
            : (singles * (place - rules.singleFreeLevels + 1) + spreadOver - 1) / spreadOver;
        // The quota in due rounds up: 3 singles over 12 open places allow one from the first open
        // place, two from the fifth and all three from the ninth. Its division is reached only
        // from singleFreeLevels on, where spreadOver is above 0. The non-strict form lifts the
        // quota and the band cap but keeps the early, opening and single-free rules.
        auto fits = [&](const Level& level, bool strict) {
            if (early && level.HardestFamiliarity() < rules.earlyMinFamiliarity)
                return false;
            if (place < rules.openingLevels && level.letters.size() > rules.openingMaxLength)
                return false;
            if (level.answers.size() != 1)
                return true;
            return place >= rules.singleFreeLevels
                && (!strict || (singlesPlaced < due && singlesInBand < bandCap));
        };
        while (firstOpen < total && placed[firstOpen])
            ++firstOpen;
        // The value total means nothing is picked yet. The last pass takes the first unplaced
        // level whatever the rules say, so every place gets a level and the index below is in
        // range.
        std::size_t pick = total;
        // Strictly by the rules first; when nothing left fits them, the least bent rule gives way.
        for (int pass = 0; pass < 3 && pick == total; ++pass)
            for (std::size_t i = firstOpen; i < total && pick == total; ++i)
                if (!placed[i] && (pass == 2 || fits(levels[i], pass == 0)))
                    pick = i;
        placed[pick] = true;
        if (levels[pick].answers.size() == 1) {
            ++singlesPlaced;
            ++singlesInBand;
        }
        // The level is moved out and its slot is left hollow; the placed flag keeps later scans
        // from reading it.
        ordered.push_back(std::move(levels[pick]));
    }
    levels = std::move(ordered);
    return later;
}

Plan PlanLevels(const Lexicon& lexicon, const WordJudge& judge, const PlanRules& rules)
{
    Plan plan;
    PlanReport& report = plan.report;
    std::map<std::string, std::vector<std::string>> groups; // Sorted letters -> words, alphabetical.
    // A word above offensiveMaxSize joins no group, so it can neither be an answer nor block one.
    // The others meet under their sorted letters: "listen" and "silent" both go to "eilnst".
    for (const auto& [word, size] : lexicon.sizes) {
        if (size > rules.offensiveMaxSize)
            continue;
        std::string key = word;
        std::sort(key.begin(), key.end());
        groups[key].push_back(word);
    }
    std::map<std::string, Judgement> judged;
    // Each word is judged once and kept. The returned reference stays good while more words are
    // added, because std::map does not move its elements. What lands in this cache also decides
    // which words the report lists later.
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
        // Only letter sets with two or more words in play count as groups in the report; a lone
        // word that fails a check below is dropped without an entry.
        bool isGroup = inPlay.size() >= 2;
        if (isGroup)
            ++report.groups;
        auto drop = [&](const std::string& reason, const std::string& word) {
            if (!isGroup)
                return;
            ++report.dropped[reason];
            report.droppedExamples.push_back(letters + ": " + reason + " \"" + word + "\"");
        };
        // The scan covers all the words of the letter set, not just those in play, so an offensive
        // word too large to be an answer still blocks the level. The first one found is named in
        // the report.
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
            // A word both judges call rare (seldom heard, and in SCOWL's rare lists) is as unlikely to be
            // typed as lexicon junk: left out, whether or not it has a meaning. An unsuitable one still
            // blocks its level.
            if (sizeOf(word) >= rules.rareWrittenMinSize
                && lexicon.Familiarity(word) < rules.rareDemandMinFamiliarity
                && judge1(word).verdict != Verdict::Offensive) {
                if (isGroup) {
                    ++report.removedWords["rare in speech and writing"];
                    char line[96];
                    std::snprintf(line, sizeof line, " (%d): rare in speech and writing, Zipf %.2f",
                        sizeOf(word), lexicon.Familiarity(word));
                    report.removedLines.push_back(word + line);
                }
                continue;
            }
            const Judgement& judgement = judge1(word);
            if (judgement.verdict == Verdict::Answer) {
                level.answers.push_back({ word, judgement.meaning.text, sizeOf(word),
                    judgement.meaning.tagCount, lexicon.Familiarity(word) });
                continue;
            }
            // Blocking words are only noted here and acted on after the loop, where an unsuitable
            // word takes precedence over a missing meaning. An unfamiliar verdict matches neither
            // test: that word is left out and the level goes on without it.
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
        // Judged on the form as the player sees it: "isomers" is rare however common "isomer" is. A word
        // short of its bar that is common in writing would be unfair to reject: its letters give way.
        auto unfamiliar = std::find_if(level.answers.begin(), level.answers.end(),
            [&rules](const Answer& answer) { return answer.familiarity < rules.demandMinFamiliarity; });
        // Unlike the rare words above, which are merely left out, one answer under this bar drops
        // the whole level.
        if (unfamiliar != level.answers.end()) {
            char zipf[16];
            std::snprintf(zipf, sizeof zipf, "%.1f", rules.demandMinFamiliarity);
            drop(std::string("a word less familiar than Zipf ") + zipf + " would be demanded",
                unfamiliar->word);
            continue;
        }
        // The checks below rely on this order: the front answer has the smallest size, so if it is
        // over commonMaxSize, all of them are.
        std::sort(level.answers.begin(), level.answers.end(), AnswerFirst);
        if (level.answers.empty()) {
            drop("no answer is left", inPlay.front());
            continue;
        }
        if (level.answers.front().size > rules.commonMaxSize) {
            drop("no answer up to size " + std::to_string(rules.commonMaxSize), level.answers.front().word);
            continue;
        }
        // Counting to one more than the number of answers is enough to tell. The letters of "no"
        // and "on" have two arrangements; with both as answers the count stops at 2 and the level
        // is dropped, since no order of the letters could be wrong.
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
        // A lone answer faces stricter terms than a group: enough letters, a small enough size and
        // no inflected form. The judgement comes from the cache, as the word was judged in the
        // loop above.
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
    // Picks up offensive words that never went through the cache, such as those of a letter set
    // given up at the offence check. Skipping cached words keeps a word already reported above
    // from being listed twice.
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
    // The comparison guards the unsigned subtraction, which would wrap to a huge number when the
    // groups alone exceed the target.
    std::size_t wanted = rules.targetLevels > multis.size() ? rules.targetLevels - multis.size() : 0;
    std::map<std::size_t, std::vector<Level>> singlesByLength;
    for (Level& level : singles)
        singlesByLength[level.letters.size()].push_back(std::move(level));
    // Places are dealt out in rounds, one for each length that still has levels. With 5 wanted and
    // pools of 1, 3 and 3, the first round gives 1, 1, 1 and the second stops at 1, 2, 2.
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
        // A round that gives nothing means every pool is used up; without this exit the loop would
        // never end when there are fewer singles than wanted.
        if (!any)
            break;
    }
    report.multiLevels = static_cast<int>(multis.size());
    plan.levels = std::move(multis);
    // The pools were filled in sorted order, so taking from the front picks the smallest sizes of
    // each length.
    for (auto& [length, pool] : singlesByLength)
        for (std::size_t i = 0; i < quota[length]; ++i) {
            plan.levels.push_back(std::move(pool[i]));
            ++report.singleLevels;
        }
    // Equal scores: the more familiar hardest answer first, then the letters, which mixes the lengths of
    // one score rather than running them short to long.
    std::sort(plan.levels.begin(), plan.levels.end(), [](const Level& a, const Level& b) {
        return std::make_tuple(LevelScore(a), -a.HardestFamiliarity(), a.letters)
            < std::make_tuple(LevelScore(b), -b.HardestFamiliarity(), b.letters);
    });
    // This has to come after the sort, because SpreadLevels takes the incoming order as the
    // difficulty order and departs from it only where a rule demands.
    report.laterLevels = SpreadLevels(plan.levels, rules);
    return plan;
}

} // namespace wordlist
