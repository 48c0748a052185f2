// Morphology.h — the base forms an inflected word comes from: irregular forms first, then suffix rules.
#pragma once

#include "WordNet.h"

#include <string>
#include <vector>

namespace wordlist {

enum class Inflection {
    Plural,
    ThirdPerson,
    Past,
    PastParticiple,
    PresentParticiple,
    Comparative,
    Superlative
};

struct BaseForm {
    std::string base;
    Pos pos = Pos::Noun;
    Inflection kind = Inflection::Plural;
};

// Every base form of the word that WordNet knows as a lemma of that part of speech, other than the word
// itself: from the exception lists ("ate" -> eat, "geese" -> goose) and the regular suffixes ("-s",
// "-es", "-ies", "-ed", "-ing", "-er", "-est", with a doubled last consonant undone: "stopped" -> stop).
// In a fixed order: noun, verb, adjective; exceptions before rules; no duplicates.
std::vector<BaseForm> BaseForms(const WordNet& wordNet, const std::string& word);

// "plural of", "past tense of" ... for the start of an inflection's meaning.
const char* InflectionPhrase(Inflection kind);

} // namespace wordlist
