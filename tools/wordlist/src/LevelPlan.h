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
    double familiarity = 0; // Zipf scale, as Lexicon::Familiarity: higher is more familiar.
};

struct Level {
    std::string letters; // Sorted: the group's key.
    std::vector<Answer> answers; // Most familiar first.
    bool isSingle = false;

    int HardestSize() const;
    // The familiarity of the least familiar answer.
    double HardestFamiliarity() const;
};

struct PlanRules {
    int answerMaxSize = 60; // Every word up to this size is an answer (or the level is dropped).
    int offensiveMaxSize = 70; // No word up to this size may be offensive.
    int commonMaxSize = 50; // At least one answer this familiar.
    int singleMaxSize = 35; // Single-answer levels use only words this familiar...
    std::size_t singleMinLength = 5; // ...and at least this long.
    std::size_t targetLevels = 2000;
    double demandMinFamiliarity = 2.0; // Every answer at least this familiar (Zipf)...
    double rareDemandMinFamiliarity = 2.5; // ...or this, if SCOWL files it as rare (rareWrittenMinSize).
    int rareWrittenMinSize = 50; // Such a word short of its bar is left out, the others drop their level.
    double earlyMinFamiliarity = 3.4; // ...and in the first earlyLevels levels, this everyday.
    std::size_t earlyLevels = 300;
    std::size_t openingLevels = 15; // The game opens on the shortest words...
    std::size_t openingMaxLength = 3;
    std::size_t singleFreeLevels = 20; // ...and the first levels all have two or more answers.
    double singleMaxShare = 0.25; // Of any band of bandWidth levels, at most this share single-answer.
    std::size_t bandWidth = 200;
};

struct PlanReport {
    int groups = 0; // Groups of two or more words up to answerMaxSize.
    std::map<std::string, int> dropped; // Reason -> groups dropped for it.
    std::vector<std::string> droppedExamples; // "letters: reason" for every dropped group.
    std::map<std::string, int> removedWords; // Verdict kind -> words up to answerMaxSize removed.
    std::vector<std::string> removedLines; // "word (size): reason" for every word removed or offensive.
    int multiLevels = 0;
    int singleLevels = 0;
    int laterLevels = 0; // Levels the score would have put among the first earlyLevels, moved after them.
};

struct Plan {
    std::vector<Level> levels; // In play order.
    PlanReport report;
};

Plan PlanLevels(const Lexicon& lexicon, const WordJudge& judge, const PlanRules& rules);

// Points for how far from everyday a word of this familiarity is: 0 at Zipf 5 or more, 5 more for each
// half step below, 30 below 2.5.
int FamiliarityPoints(double familiarity);

// The level's difficulty, the one order of play: 10 a letter past three, 5 an answer past one, plus the
// familiarity points of the hardest answer. Lengths interleave: an everyday six-letter pair (35) comes
// before a four-letter pair with a rare answer (40).
int LevelScore(const Level& level);

// Puts levels sorted by difficulty into play order: the first openingLevels of at most openingMaxLength
// letters, single-answer levels spread evenly from level singleFreeLevels + 1 on, never more than
// singleMaxShare of a band, and no level with an answer less familiar than earlyMinFamiliarity among the
// first earlyLevels. Otherwise each place takes the easiest level left. Returns how many levels the early
// rule moved later.
int SpreadLevels(std::vector<Level>& levels, const PlanRules& rules);

// One band of consecutive levels, summed up for the difficulty table.
struct Band {
    std::size_t first = 0; // 1-based level ids, inclusive.
    std::size_t last = 0;
    double meanLength = 0;
    double meanAnswers = 0;
    double singleShare = 0; // Of the band's levels, those with one answer.
    double meanHardestSize = 0;
    int medianHardestSize = 0;
    double meanHardestFamiliarity = 0;
    double minHardestFamiliarity = 0;
    double meanScore = 0;
};

// The levels in bands of `width` (the last band may be shorter).
std::vector<Band> Bands(const std::vector<Level>& levels, std::size_t width);

// Distinct arrangements of the letters, capped at `cap`.
unsigned long long Arrangements(std::string letters, unsigned long long cap);

} // namespace wordlist
