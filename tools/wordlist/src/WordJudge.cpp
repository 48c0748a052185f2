// WordJudge.cpp — the offensive filter and the familiarity rules for one word.
#include "WordJudge.h"

#include "Morphology.h"

#include <algorithm>
#include <cctype>

namespace wordlist {

namespace {

    bool EndsWith(const std::string& word, const std::string& ending)
    {
        return word.size() > ending.size()
            && word.compare(word.size() - ending.size(), ending.size(), ending) == 0;
    }

} // namespace

WordJudge::WordJudge(const WordNet& wordNet, const Tables& tables)
    : wordNet(wordNet)
    , tables(tables)
{
}

bool WordJudge::IsBlockedBase(const std::string& word, std::string* why) const
{
    if (tables.offensiveWhitelist.count(word))
        return false;
    if (tables.offensiveExtra.count(word)) {
        if (why)
            *why = "in " + std::string(OffensiveExtraFile);
        return true;
    }
    if (tables.listedOffensive.count(word)) {
        if (why)
            *why = "in an offensive-word list";
        return true;
    }
    std::vector<Sense> senses = wordNet.SensesOf(word);
    bool allOffensive = !senses.empty() && std::all_of(senses.begin(), senses.end(), [](const Sense& s) {
        return (s.labels & Offensive) != 0;
    });
    if (allOffensive && why)
        *why = "every sense is offensive";
    return allOffensive;
}

bool WordJudge::IsOffensive(const std::string& word, std::string* why) const
{
    if (tables.offensiveWhitelist.count(word))
        return false;
    if (IsBlockedBase(word, why))
        return true;
    // Inflections of a blocked word: the bases WordNet knows. Only a word WordNet knows nothing of is
    // cut by plain suffixes, so that "spaced" (from "space") is never read as "spac" + "ed".
    std::vector<std::string> stems;
    for (const BaseForm& form : BaseForms(wordNet, word))
        stems.push_back(form.base);
    if (stems.empty() && wordNet.SensesOf(word).empty())
        for (const char* ending : { "s", "es", "ed", "d", "ing", "er", "ers", "y" })
            if (EndsWith(word, ending) && word.size() - std::string(ending).size() >= 3)
                stems.push_back(word.substr(0, word.size() - std::string(ending).size()));
    for (const std::string& stem : stems) {
        std::string baseWhy;
        if (stem != word && IsBlockedBase(stem, &baseWhy)) {
            if (why)
                *why = "inflection of \"" + stem + "\" (" + baseWhy + ")";
            return true;
        }
    }
    return false;
}

std::string WordJudge::NamedBase(const std::string& text)
{
    std::size_t dash = text.find(" \u2014 ");
    for (Inflection kind :
        { Inflection::Plural, Inflection::ThirdPerson, Inflection::Past, Inflection::PastParticiple,
            Inflection::PresentParticiple, Inflection::Comparative, Inflection::Superlative }) {
        std::string head = Capitalised(InflectionPhrase(kind)) + " ";
        if (text.rfind(head, 0) == 0 && dash != std::string::npos && dash > head.size())
            return text.substr(head.size(), dash - head.size());
    }
    return {};
}

std::string WordJudge::UnsuitableTopic(const std::string& meaning) const
{
    std::string word;
    for (std::size_t i = 0; i <= meaning.size(); ++i) {
        char c = i < meaning.size() ? meaning[i] : ' ';
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (tables.unsuitableTopics.count(word))
            return word;
        word.clear();
    }
    return {};
}

Judgement WordJudge::Judge(const std::string& word) const
{
    Judgement judgement = JudgeWord(word);
    // A word explained as a drug, a bodily or sexual matter is no word for an all-ages game, however
    // innocent its letters: it blocks its level like an offensive one.
    if (judgement.verdict == Verdict::Answer) {
        if (std::string topic = UnsuitableTopic(judgement.meaning.text); !topic.empty()) {
            judgement.verdict = Verdict::Offensive;
            judgement.reason = "its meaning is unsuitable (\"" + topic + "\", " + UnsuitableTopicsFile + ")";
        }
    }
    return judgement;
}

Judgement WordJudge::JudgeWord(const std::string& word) const
{
    Judgement judgement;
    if (tables.notGameWords.count(word)) {
        judgement.verdict = Verdict::Unfamiliar;
        judgement.reason = "in " + std::string(NotGameWordsFile);
        return judgement;
    }
    if (IsOffensive(word, &judgement.reason)) {
        judgement.verdict = Verdict::Offensive;
        return judgement;
    }
    // Only forms of words in the table: "scalars" is no more a game word than "scalar". A form with
    // another base too ("wives" from "wife" as well as "wive") stays.
    std::vector<BaseForm> forms = BaseForms(wordNet, word);
    if (!forms.empty() && std::all_of(forms.begin(), forms.end(), [this](const BaseForm& form) {
            return tables.notGameWords.count(form.base) != 0;
        })) {
        judgement.verdict = Verdict::Unfamiliar;
        judgement.reason = "inflection of \"" + forms.front().base + "\" (in " + NotGameWordsFile + ")";
        return judgement;
    }
    // The game spells the American way: a British or variant spelling is never demanded, so a level
    // never asks for one word twice ("meter" and "metre").
    if (tables.otherSpellings.count(word)) {
        judgement.verdict = Verdict::Unfamiliar;
        judgement.reason = "not an American spelling";
        return judgement;
    }
    if (auto hand = tables.meanings.find(word); hand != tables.meanings.end()) {
        judgement.verdict = Verdict::Answer;
        judgement.reason = "meaning from " + std::string(MeaningsFile);
        judgement.meaning.text = hand->second;
        for (const Sense& sense : wordNet.SensesOf(word))
            judgement.meaning.tagCount = std::max(judgement.meaning.tagCount, sense.tagCount);
        // A meaning worded through a base ("Plural of heist — ...") is an inflection, as familiar as its
        // base: "heists" is never tagged itself, "heist" is.
        if (std::string base = NamedBase(hand->second); !base.empty()) {
            judgement.meaning.isInflection = true;
            for (const Sense& sense : wordNet.SensesOf(base))
                judgement.meaning.tagCount = std::max(judgement.meaning.tagCount, sense.tagCount);
        }
        return judgement;
    }
    // An inflection of a word with a corrected meaning takes that meaning: "soils" follows "soil". A verb's
    // meaning ("To ...") fits only verb forms, a noun's ("A ...", "The ...") only plurals, any other only
    // comparatives.
    for (const BaseForm& form : BaseForms(wordNet, word)) {
        auto hand = tables.meanings.find(form.base);
        if (hand == tables.meanings.end() || hand->second.find("\u2014") != std::string::npos)
            continue;
        const std::string& given = hand->second;
        bool verbMeaning = given.rfind("To ", 0) == 0;
        bool nounMeaning
            = given.rfind("A ", 0) == 0 || given.rfind("An ", 0) == 0 || given.rfind("The ", 0) == 0;
        bool fits = form.pos == Pos::Verb ? verbMeaning : form.pos == Pos::Noun ? nounMeaning : !verbMeaning;
        if (!fits)
            continue;
        std::string text = hand->second;
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
        judgement.verdict = Verdict::Answer;
        judgement.reason = "base meaning from " + std::string(MeaningsFile);
        judgement.meaning.text
            = Capitalised(std::string(InflectionPhrase(form.kind)) + " " + form.base + " \u2014 " + text);
        judgement.meaning.isInflection = true;
        for (const Sense& sense : wordNet.SensesOf(form.base))
            judgement.meaning.tagCount = std::max(judgement.meaning.tagCount, sense.tagCount);
        return judgement;
    }
    if (auto meaning = ChooseMeaning(wordNet, word)) {
        judgement.verdict = Verdict::Answer;
        judgement.meaning = std::move(*meaning);
        return judgement;
    }
    std::vector<Sense> senses = wordNet.SensesOf(word);
    if (!senses.empty() || !BaseForms(wordNet, word).empty()) {
        unsigned labels = 0;
        bool proper = false;
        for (const Sense& sense : senses) {
            labels |= sense.labels;
            proper = proper || sense.isProper;
        }
        judgement.verdict = Verdict::Unfamiliar;
        std::string kinds;
        auto add = [&kinds](const char* kind) { kinds += kinds.empty() ? kind : std::string(", ") + kind; };
        if (proper)
            add("proper noun");
        if (labels & Archaic)
            add("archaic");
        if (labels & Slang)
            add("slang");
        if (labels & TradeName)
            add("trade name");
        if (labels & Abbreviation)
            add("abbreviation");
        if (labels & Foreign)
            add("foreign");
        judgement.reason = kinds.empty() ? "its base form has no usable sense" : "only " + kinds + " senses";
        return judgement;
    }
    judgement.verdict = Verdict::NoMeaning;
    judgement.reason = "not in WordNet";
    return judgement;
}

} // namespace wordlist
