// Meaning.h — choosing and wording the meaning of a game word from its senses or its base's senses.
#pragma once

#include "Morphology.h"
#include "WordNet.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace wordlist {

// Meanings are cut to this many characters at a clause boundary.
constexpr std::size_t MeaningLimit = 90;

// Labels that keep a sense from ever being shown as a meaning.
constexpr unsigned UnusableLabels = Slang | Archaic | Offensive | TradeName | Abbreviation | Foreign;

struct Meaning {
    std::string text; // Ready to ship.
    int tagCount = 0; // Of the sense it came from: how common the word is in this use.
    bool isInflection = false;
};

// A sense fit for a game: not a proper noun, brand, abbreviation, archaic, slang, foreign or offensive.
bool IsUsable(const Sense& sense);

// The meaning of the most frequent usable sense among the word's own senses and its base forms'
// senses (tag counts first; on a tie the word's own sense, then the part of speech with the most
// senses, then WordNet's order). None when no usable sense exists.
std::optional<Meaning> ChooseMeaning(const WordNet& wordNet, const std::string& word);

// The definition part of a gloss (before its quoted examples), cut to at most `limit` characters at a
// clause boundary ("; ", then ", ", then a word), never ending on a dangling word or open parenthesis.
std::string TrimDefinition(const std::string& gloss, std::size_t limit);

// What a meaning falls short of for a player reading it once: one entry per rule it breaks, "ends on a
// dangling word", "uses its own word or stem", "dictionary register"; none when it reads well.
std::vector<std::string> LintMeaning(const std::string& word, const std::string& meaning);

// Upper-cases the first letter.
std::string Capitalised(std::string text);

} // namespace wordlist
