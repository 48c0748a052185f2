// Morphology.cpp — suffix rules and exception lookups for nouns, verbs and adjectives.
#include "Morphology.h"

#include <algorithm>

namespace wordlist {

namespace {

    // Finds the dictionary words an inflected word may come from by guessing broadly and filtering
    // once. For nouns, verbs and adjectives in turn, BaseForms offers WordNet's listed exceptions
    // and then the stems cut by that part of speech's suffix table. Both routes end in Add, which
    // keeps a candidate only if WordNet holds it as a lemma of that part of speech, so the tables
    // may propose nonsense stems. The kind of inflection comes from the matching rule, or for
    // exceptions from the word's spelling.
    struct SuffixRule {
        const char* ending;
        const char* replacement;
        Inflection kind;
    };

    // Rules don't exclude each other: "boxes" gives "boxe" through "s" and "box" through "xes",
    // and the lemma check in Add decides.
    const SuffixRule NounRules[] = { { "s", "", Inflection::Plural }, { "ses", "s", Inflection::Plural },
        { "xes", "x", Inflection::Plural }, { "zes", "z", Inflection::Plural },
        { "ches", "ch", Inflection::Plural }, { "shes", "sh", Inflection::Plural },
        { "men", "man", Inflection::Plural }, { "ies", "y", Inflection::Plural } };

    // "-ed" is always tagged Past, since the spelling can't tell it from the participle;
    // PastParticiple comes only from IrregularKind. "makes" reaches "make" through both "s" and
    // "es" -> "e", and Add drops the repeat.
    const SuffixRule VerbRules[] = { { "s", "", Inflection::ThirdPerson },
        { "ies", "y", Inflection::ThirdPerson }, { "es", "e", Inflection::ThirdPerson },
        { "es", "", Inflection::ThirdPerson }, { "ed", "e", Inflection::Past },
        { "ed", "", Inflection::Past }, { "ied", "y", Inflection::Past },
        { "ing", "e", Inflection::PresentParticiple }, { "ing", "", Inflection::PresentParticiple } };

    const SuffixRule AdjRules[]
        = { { "er", "", Inflection::Comparative }, { "est", "", Inflection::Superlative },
              { "er", "e", Inflection::Comparative }, { "est", "e", Inflection::Superlative },
              { "ier", "y", Inflection::Comparative }, { "iest", "y", Inflection::Superlative } };

    bool EndsWith(const std::string& word, const std::string& ending)
    {
        // Strictly longer, so a word that is nothing but the ending doesn't match and the stem cut
        // from a match has at least one letter.
        return word.size() > ending.size()
            && word.compare(word.size() - ending.size(), ending.size(), ending) == 0;
    }

    bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

    // One vowel between consonants at the end of a one-syllable stem ("tap", "can"): such a verb doubles its
    // last letter before "-ed" and "-ing".
    bool IsShortClosedSyllable(const std::string& stem)
    {
        // Final w, x and y don't double ("played", "fixed"), so such stems pass as they are. The
        // size test also guards the indexing below.
        if (stem.size() < 3 || IsVowel(stem.back()) || stem.back() == 'w' || stem.back() == 'x'
            || stem.back() == 'y')
            return false;
        // Two vowels before the last letter ("rain") mean no doubling: "rained" is regular.
        if (!IsVowel(stem[stem.size() - 2]) || IsVowel(stem[stem.size() - 3]))
            return false;
        // A second vowel means more than one syllable, so "visited" still gives "visit".
        return std::count_if(stem.begin(), stem.end(), IsVowel) == 1;
    }

    void Add(std::vector<BaseForm>& forms, const WordNet& wordNet, const std::string& word,
        const std::string& base, Pos pos, Inflection kind)
    {
        // An empty base counts as plain here; the size test below rejects it.
        bool plain = std::all_of(base.begin(), base.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        if (base.size() < 2 || base == word || !plain || !wordNet.HasLemma(base, pos))
            return; // "comics" -> "comic_strip" is no base a meaning can name.
        // Part of speech and kind count as well as the base: "runs" is kept both as the plural of
        // the noun "run" and as the present tense of the verb.
        auto same
            = [&](const BaseForm& form) { return form.base == base && form.pos == pos && form.kind == kind; };
        if (std::none_of(forms.begin(), forms.end(), same))
            forms.push_back({ base, pos, kind });
    }

    void ApplyRules(std::vector<BaseForm>& forms, const WordNet& wordNet, const std::string& word, Pos pos,
        const SuffixRule* begin, const SuffixRule* end)
    {
        for (const SuffixRule* rule = begin; rule != end; ++rule) {
            if (!EndsWith(word, rule->ending))
                continue;
            if (pos == Pos::Noun && std::string(rule->ending) == "s" && EndsWith(word, "ss"))
                continue; // "glass" is no plural of "glas".
            std::string stem = word.substr(0, word.size() - std::string(rule->ending).size());
            // The added space lets a stem that is exactly "s" or "ch" match, because EndsWith
            // wants a longer word. "o" is included for verbs like "goes" -> "go".
            bool sibilant = EndsWith(" " + stem, "s") || EndsWith(" " + stem, "x")
                || EndsWith(" " + stem, "z") || EndsWith(" " + stem, "ch") || EndsWith(" " + stem, "sh")
                || EndsWith(" " + stem, "o");
            if (std::string(rule->ending) == "es" && *rule->replacement == '\0' && !sibilant)
                continue; // "loges" is the plural of "loge", not a form of "log".
            bool addsSyllable = std::string(rule->ending) == "ed" || std::string(rule->ending) == "ing";
            if (addsSyllable && stem.size() < 2)
                continue; // "bed" is no past tense of "be", nor "being" a regular form of it.
            if (addsSyllable && *rule->replacement == '\0' && IsShortClosedSyllable(stem))
                continue; // "taped" is not "tap" + "ed": that would be "tapped".
            Add(forms, wordNet, word, stem + rule->replacement, pos, rule->kind);
            // "stopped" -> "stopp" -> "stop", "bigger" -> "big": undo a doubled final consonant.
            bool undoubles = *rule->replacement == '\0' && stem.size() >= 3
                && stem.back() == stem[stem.size() - 2] && !IsVowel(stem.back()) && stem.back() != 's';
            // The uncut stem was offered first, so "filled" finds "fill" before "fil" is tried.
            // Double s is left alone: "passed" never tries "pas".
            if (undoubles)
                Add(forms, wordNet, word, stem.substr(0, stem.size() - 1), pos, rule->kind);
        }
    }

    // An exception lookup yields only the base, so the kind is read from the part of speech and
    // the letters. The order of the tests matters, with Past as what remains for verbs.
    Inflection IrregularKind(
        const WordNet& wordNet, const std::string& word, const std::string& base, Pos pos)
    {
        if (pos == Pos::Noun)
            return Inflection::Plural;
        // "best" and "worst" end in "st"; "better" and "worse" don't.
        if (pos == Pos::Adj || pos == Pos::Adv)
            return EndsWith(word, "st") ? Inflection::Superlative : Inflection::Comparative;
        if (EndsWith(word, "ing"))
            return Inflection::PresentParticiple;
        if (word.back() == 's' && base.back() != 's' && word != "was")
            return Inflection::ThirdPerson; // "has", "does"; "was" is the one past form in -s.
        // "ate"/"eaten", "drove"/"driven": of two listed forms, the one in -n is the participle.
        if (wordNet.ExceptionFormCount(base, pos) >= 2 && word.back() == 'n')
            return Inflection::PastParticiple;
        // A verb with a single listed form lands here even if that form ends in -n.
        return Inflection::Past;
    }

} // namespace

std::vector<BaseForm> BaseForms(const WordNet& wordNet, const std::string& word)
{
    std::vector<BaseForm> forms;
    // WordJudge takes the first form whose base meaning fits and names the front one in its
    // reason, so changing this order changes the meanings shown.
    for (Pos pos : { Pos::Noun, Pos::Verb, Pos::Adj }) {
        for (const std::string& base : wordNet.ExceptionBases(word, pos))
            Add(forms, wordNet, word, base, pos, IrregularKind(wordNet, word, base, pos));
        if (pos == Pos::Noun)
            ApplyRules(forms, wordNet, word, pos, std::begin(NounRules), std::end(NounRules));
        else if (pos == Pos::Verb)
            ApplyRules(forms, wordNet, word, pos, std::begin(VerbRules), std::end(VerbRules));
        else
            ApplyRules(forms, wordNet, word, pos, std::begin(AdjRules), std::end(AdjRules));
    }
    return forms;
}

// The wording is also a format: WordJudge::NamedBase recognises a hand-written inflection meaning
// by these phrases, capitalised. Changing one means changing the matching entries in the meanings
// table.
const char* InflectionPhrase(Inflection kind)
{
    switch (kind) {
    case Inflection::Plural:
        return "plural of";
    case Inflection::ThirdPerson:
        return "present tense of";
    case Inflection::Past:
        return "past tense of";
    case Inflection::PastParticiple:
        return "past participle of";
    case Inflection::PresentParticiple:
        return "present participle of";
    case Inflection::Comparative:
        return "comparative of";
    case Inflection::Superlative:
        return "superlative of";
    }
    // Reached only by a value outside the enumerators; a new kind needs its own case above.
    return "form of";
}

} // namespace wordlist
