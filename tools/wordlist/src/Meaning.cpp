// Meaning.cpp — sense choice, gloss trimming and the wording of inflections.
#include "Meaning.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace wordlist {

namespace {

    // Words a cut must not end on: the sentence would dangle.
    bool IsDanglingWord(const std::string& word)
    {
        static const char* const words[] = { "a", "an", "the", "of", "or", "and", "to", "in", "on", "with",
            "for", "by", "as", "at", "from", "into", "that", "which", "who", "whose", "especially", "usually",
            "but", "than", "its", "their", "his", "her", "is", "are", "be", "being", "such", "e.g.", "i.e.",
            "etc", "upon", "onto", "nor" };
        return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return word == w; });
    }

    std::string TrimEnd(std::string text)
    {
        while (!text.empty()
            && (std::isspace(static_cast<unsigned char>(text.back())) || text.back() == ';'
                || text.back() == ',' || text.back() == ':' || text.back() == '-'))
            text.pop_back();
        return text;
    }

    // Drops an unclosed parenthesis and, after a cut, dangling last words.
    std::string Tidy(std::string text, bool wasCut = true)
    {
        for (;;) {
            text = TrimEnd(text);
            auto open = std::count(text.begin(), text.end(), '(');
            auto close = std::count(text.begin(), text.end(), ')');
            if (open > close) {
                text.erase(text.rfind('('));
                continue;
            }
            auto space = text.rfind(' ');
            if (wasCut && space != std::string::npos && IsDanglingWord(text.substr(space + 1))) {
                text.erase(space);
                continue;
            }
            return text;
        }
    }

    std::string Definition(const std::string& gloss)
    {
        std::string definition = gloss.substr(0, gloss.find('"'));
        // Examples are sometimes introduced without quotes after a colon-less "e.g.".
        return TrimEnd(definition);
    }

    // The sentence form a verb's gloss takes in a meaning: "to take in solid food".
    std::string AsMeaningText(const std::string& definition, Pos pos)
    {
        if (pos == Pos::Verb && !definition.empty() && std::islower(static_cast<unsigned char>(definition[0]))
            && definition.rfind("to ", 0) != 0)
            return "to " + definition;
        return definition;
    }

    struct Candidate {
        const Sense* sense = nullptr;
        const BaseForm* base = nullptr; // Null for the word's own sense.
        int posSenses = 0; // Senses the word (or its base) has in this part of speech.
        bool isCircular = false; // The definition uses the word it defines ("mug: what a mug holds").
        std::size_t order = 0;
    };

    int CountIn(const std::vector<Sense>& senses, Pos pos)
    {
        return static_cast<int>(
            std::count_if(senses.begin(), senses.end(), [pos](const Sense& s) { return s.pos == pos; }));
    }

    bool UsesWord(const std::string& gloss, const std::string& word)
    {
        std::string definition = Definition(gloss);
        for (std::size_t at = definition.find(word); at != std::string::npos;
             at = definition.find(word, at + 1)) {
            bool startsWord = at == 0 || !std::isalpha(static_cast<unsigned char>(definition[at - 1]));
            std::size_t end = at + word.size();
            bool endsWord
                = end == definition.size() || !std::isalpha(static_cast<unsigned char>(definition[end]));
            if (startsWord && endsWord)
                return true;
        }
        return false;
    }

    // Words a meaning should never end on, cut or not: "a sudden attack on", "to make use of".
    bool IsDanglingEnd(const std::string& word)
    {
        static const char* const words[] = { "a", "an", "the", "of", "to", "for", "with", "and", "or", "by",
            "from", "in", "on", "at", "as", "into", "onto", "than", "that", "but", "nor", "upon", "about" };
        return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return word == w; });
    }

    std::string Lower(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    // The meaning's words in lower case, letters only.
    std::vector<std::string> WordsOf(const std::string& text)
    {
        std::vector<std::string> words;
        std::string current;
        for (char c : text + " ") {
            if (std::isalpha(static_cast<unsigned char>(c))) {
                current += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            } else if (!current.empty()) {
                words.push_back(current);
                current.clear();
            }
        }
        return words;
    }

} // namespace

std::vector<std::string> LintMeaning(const std::string& word, const std::string& meaning)
{
    std::vector<std::string> faults;
    // "Plural of heist — a robbery": the head names the base on purpose; only the explanation counts.
    std::string body = meaning;
    if (auto dash = body.find(" \u2014 "); dash != std::string::npos)
        body = body.substr(dash + 5);
    std::vector<std::string> words = WordsOf(body);
    if (!words.empty() && IsDanglingEnd(words.back()) && !body.empty()
        && std::isalpha(static_cast<unsigned char>(body.back())))
        faults.push_back("ends on a dangling word");
    std::size_t stem = std::min<std::size_t>(4, word.size());
    for (const std::string& other : words)
        if (other == word || other == word + "s"
            || (word.size() >= 4 && other.size() >= 4 && other.compare(0, stem, word, 0, stem) == 0)) {
            faults.push_back("uses its own word or stem");
            break;
        }
    static const char* const registers[] = { "also in the metaphorical sense", "an associative relation",
        "used of", "esp.", "often followed by", "(usually", "etc.", "(often", "used with", "used in",
        "informal terms", "(plural)", "sometimes used", "in the sense of" };
    std::string lower = Lower(body);
    for (const char* phrase : registers)
        if (lower.find(phrase) != std::string::npos) {
            faults.push_back("dictionary register");
            break;
        }
    return faults;
}

bool IsUsable(const Sense& sense) { return !sense.isProper && (sense.labels & UnusableLabels) == 0; }

std::string Capitalised(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string TrimDefinition(const std::string& gloss, std::size_t limit)
{
    std::string text = Tidy(Definition(gloss), false);
    if (text.size() <= limit)
        return text;
    // Asides in parentheses go first: "(used especially of commodities) being unprocessed ...".
    bool endDropped = false; // An aside at the very end went: what stood before it may now dangle.
    for (std::size_t open = text.find('('); open != std::string::npos && text.size() > limit;
         open = text.find('(')) {
        std::size_t close = text.find(')', open);
        if (close == std::string::npos)
            break;
        std::size_t end = close + 1;
        endDropped = endDropped || end >= text.size();
        if (open == 0 || text[open - 1] == ' ')
            while (end < text.size() && text[end] == ' ')
                ++end;
        text.erase(open, end - open);
        if (open > 0 && open < text.size() && text[open - 1] == ' '
            && (text[open] == ';' || text[open] == ','))
            text.erase(open - 1, 1);
    }
    text = Tidy(text, false);
    // What stood before a dropped end aside may dangle ("told upon"); only the small joining words go,
    // as "of being" still ends whole.
    for (auto space = text.rfind(' ');
         endDropped && space != std::string::npos && IsDanglingEnd(text.substr(space + 1));
         space = text.rfind(' '))
        text = Tidy(text.substr(0, space), false);
    if (text.size() <= limit)
        return text;
    // Whole clauses first: as many "; "-separated clauses as fit.
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("; ", start);
        std::string clause = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string joined = kept.empty() ? clause : kept + "; " + clause;
        if (joined.size() > limit)
            break;
        kept = joined;
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    if (!kept.empty())
        return Tidy(kept);
    // Then the longest run of comma-separated parts, then whole words.
    std::string head = text.substr(0, limit + 1);
    auto comma = head.rfind(", ");
    if (comma != std::string::npos && comma >= limit / 3)
        return Tidy(head.substr(0, comma));
    auto space = head.rfind(' ');
    return Tidy(head.substr(0, space == std::string::npos ? limit : space));
}

std::optional<Meaning> ChooseMeaning(const WordNet& wordNet, const std::string& word)
{
    const std::vector<Sense> own = wordNet.SensesOf(word);
    const std::vector<BaseForm> bases = BaseForms(wordNet, word);
    std::map<std::string, std::vector<Sense>> baseSenses;
    std::vector<Candidate> candidates;
    for (const Sense& sense : own)
        if (IsUsable(sense))
            candidates.push_back({ &sense, nullptr, CountIn(own, sense.pos),
                UsesWord(sense.synset->gloss, word), candidates.size() });
    for (const BaseForm& base : bases) {
        auto [it, added] = baseSenses.emplace(base.base, std::vector<Sense> {});
        if (added)
            it->second = wordNet.SensesOf(base.base);
        for (const Sense& sense : it->second)
            if (sense.pos == base.pos && IsUsable(sense))
                candidates.push_back({ &sense, &base, CountIn(it->second, base.pos),
                    UsesWord(sense.synset->gloss, base.base), candidates.size() });
    }
    if (candidates.empty())
        return std::nullopt;
    auto better = [](const Candidate& a, const Candidate& b) {
        // A definition that uses its own word explains little: it counts a quarter.
        int aCount = a.isCircular ? a.sense->tagCount / 4 : a.sense->tagCount;
        int bCount = b.isCircular ? b.sense->tagCount / 4 : b.sense->tagCount;
        if (aCount != bCount)
            return aCount > bCount;
        if (a.isCircular != b.isCircular)
            return !a.isCircular;
        if ((a.base == nullptr) != (b.base == nullptr))
            return a.base == nullptr;
        bool aInformal = (a.sense->labels & Informal) != 0;
        bool bInformal = (b.sense->labels & Informal) != 0;
        if (aInformal != bInformal)
            return !aInformal;
        if (a.posSenses != b.posSenses)
            return a.posSenses > b.posSenses;
        // WordNet's order: noun, verb, adjective, adverb, each by sense number; the word's own senses
        // before its bases', irregular bases before regular ones.
        return a.order < b.order;
    };
    std::stable_sort(candidates.begin(), candidates.end(), better);
    // "loner", "faker": a word that is a lemma of its own is never explained as a comparative.
    bool hasOwn
        = std::any_of(candidates.begin(), candidates.end(), [](const Candidate& c) { return !c.base; });
    auto graded = [](const Candidate& c) {
        return c.base && (c.base->kind == Inflection::Comparative || c.base->kind == Inflection::Superlative);
    };
    if (hasOwn)
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(), graded), candidates.end());
    const Candidate& best = candidates.front();
    Meaning meaning;
    meaning.tagCount = best.sense->tagCount;
    if (!best.base) {
        // A verb's meaning gains "to " in front; leave room for it.
        std::size_t room = best.sense->pos == Pos::Verb ? MeaningLimit - 3 : MeaningLimit;
        meaning.text
            = Capitalised(AsMeaningText(TrimDefinition(best.sense->synset->gloss, room), best.sense->pos));
        return meaning;
    }
    std::string head = std::string(InflectionPhrase(best.base->kind)) + " " + best.base->base + " \u2014 ";
    // The limit counts characters; the dash is one character but three bytes.
    std::size_t headLength = head.size() - 2;
    std::size_t room = MeaningLimit > headLength + 33 ? MeaningLimit - headLength - 3 : 30;
    meaning.text
        = Capitalised(head + AsMeaningText(TrimDefinition(best.sense->synset->gloss, room), best.base->pos));
    meaning.isInflection = true;
    return meaning;
}

} // namespace wordlist
