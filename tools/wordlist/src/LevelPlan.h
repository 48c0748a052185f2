// LevelPlan.h — turning the lexicon into fair levels: complete anagram groups, then the curve.
#pragma once

#include "Lexicon.h"
#include "WordJudge.h"

#include <map>
#include <string>
#include <vector>

namespace wordlist {

struct Answer {
    std::string word;
    std::string meaning;
    int size = 0; // Size class: smaller is more familiar.
    int tagCount = 0;
};

struct Level {
    std::string letters; // Sorted: the group's key.
    std::vector<Answer> answers; // Most familiar first.
    bool isSingle = false;

    int HardestSize() const;
};

struct PlanRules {
    int answerMaxSize = 60; // Every word up to this size is an answer (or the level is dropped).
    int offensiveMaxSize = 70; // No word up to this size may be offensive.
    int commonMaxSize = 50; // At least one answer this familiar.
    int rareMinSize = 40; // A word this rare and never seen in the tagged corpus is unfair to demand.
    int singleMaxSize = 35; // Single-answer levels use only words this familiar...
    std::size_t singleMinLength = 5; // ...and at least this long.
    std::size_t targetLevels = 2000;
};

// Rarer than the common lists and never met in use (neither it nor its base): too obscure to demand.
bool IsRare(const Answer& answer, const PlanRules& rules);

struct PlanReport {
    int groups = 0; // Groups of two or more words up to answerMaxSize.
    std::map<std::string, int> dropped; // Reason -> groups dropped for it.
    std::vector<std::string> droppedExamples; // "letters: reason" for every dropped group.
    std::map<std::string, int> removedWords; // Verdict kind -> words up to answerMaxSize removed.
    std::vector<std::string> removedLines; // "word (size): reason" for every word removed or offensive.
    int multiLevels = 0;
    int singleLevels = 0;
};

struct Plan {
    std::vector<Level> levels; // In play order.
    PlanReport report;
};

Plan PlanLevels(const Lexicon& lexicon, const WordJudge& judge, const PlanRules& rules);

// Points for how far from everyday a word of this SCOWL size is: 0 for the most familiar, 30 the least.
int FamiliarityPoints(int size);

// The level's difficulty, the one order of play: 10 a letter past three, 5 an answer past one, plus the
// familiarity points of the hardest answer. Lengths interleave: a common six-letter pair (35) comes
// before a rare four-letter pair (40).
int LevelScore(const Level& level);

// One band of consecutive levels, summed up for the difficulty table.
struct Band {
    std::size_t first = 0; // 1-based level ids, inclusive.
    std::size_t last = 0;
    double meanLength = 0;
    double meanAnswers = 0;
    double singleShare = 0; // Of the band's levels, those with one answer.
    double meanHardestSize = 0;
    int medianHardestSize = 0;
    double meanScore = 0;
};

// The levels in bands of `width` (the last band may be shorter).
std::vector<Band> Bands(const std::vector<Level>& levels, std::size_t width);

// Distinct arrangements of the letters, capped at `cap`.
unsigned long long Arrangements(std::string letters, unsigned long long cap);

} // namespace wordlist
