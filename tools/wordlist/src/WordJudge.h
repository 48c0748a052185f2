// WordJudge.h — deciding for each word whether it is an answer, offensive, unfamiliar or meaningless.
#pragma once

#include "Meaning.h"
#include "Tables.h"
#include "WordNet.h"

#include <string>

namespace wordlist {

enum class Verdict {
    Answer, // Fit to be demanded; carries its meaning.
    Offensive, // Blocks every level whose letters spell it.
    Unfamiliar, // Not a game word (junk, proper noun only, archaic or slang only): left out of its level.
    NoMeaning, // A real word we cannot explain: its level is dropped rather than shipped incomplete.
};

struct Judgement {
    Verdict verdict = Verdict::NoMeaning;
    std::string reason; // Why, in a few words, for the build report.
    Meaning meaning; // For answers.
};

class WordJudge {
public:
    WordJudge(const WordNet& wordNet, const Tables& tables);

    Judgement Judge(const std::string& word) const;
    // Listed (and not whitelisted), hand-blocked, every sense offensive, or an inflection of such a word.
    // Sets `why` to the reason when it is.
    bool IsOffensive(const std::string& word, std::string* why = nullptr) const;

    // The topic word of an unsuitable meaning ("rectum", "narcotic"), or empty when the meaning is fit.
    std::string UnsuitableTopic(const std::string& meaning) const;

private:
    // The verdict from the tables and WordNet alone, before the all-ages check of its meaning.
    Judgement JudgeWord(const std::string& word) const;
    bool IsBlockedBase(const std::string& word, std::string* why) const;
    // The base a meaning is worded through ("Plural of heist — ..." names "heist"), or empty.
    static std::string NamedBase(const std::string& text);

    const WordNet& wordNet;
    const Tables& tables;
};

} // namespace wordlist
