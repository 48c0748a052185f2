// WordNet.cpp — parsing the database files (data, index, exception and tag-count files).
#include "WordNet.h"

#include "Input.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace wordlist {

namespace {

    // The order follows Pos, since PosIndex picks the entry. Each name is a piece of a file name:
    // "noun" gives "data.noun", "index.noun" and "noun.exc".
    const char* const PosFileNames[] = { "noun", "verb", "adj", "adv" };

    std::size_t PosIndex(Pos pos) { return static_cast<std::size_t>(pos); }

    std::string Lower(std::string text)
    {
        // std::tolower is undefined for negative values, which a plain char can hold for bytes
        // above 127, hence the cast to unsigned char first.
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    std::vector<std::string> SplitSpaces(const std::string& line)
    {
        std::vector<std::string> tokens;
        std::istringstream in(line);
        std::string token;
        while (in >> token)
            tokens.push_back(token);
        return tokens;
    }

    // Succeeds only when the whole token is a number in the given base: "12x", an empty token or a
    // value too large for long gives none, so a damaged field is not read as a shorter number.
    std::optional<long> ParseNumber(const std::string& text, int base)
    {
        long value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
        if (error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
        return value;
    }

    // The label a usage-domain synset stands for, from its first word.
    unsigned DomainLabel(const Synset& domain)
    {
        // Zero means no label. Callers OR the result into a set of bits, so a domain that is empty
        // or not in the table adds nothing.
        if (domain.words.empty())
            return 0;
        const std::string head = Lower(domain.words.front().text);
        struct Entry {
            const char* head;
            unsigned label;
        };
        // Only the first word of the domain synset is compared, in lower case and with underscores
        // for spaces, so entries have to be spelled that way.
        static const Entry entries[] = { { "slang", Slang }, { "street_name", Slang },
            { "african_american_vernacular_english", Slang }, { "archaism", Archaic },
            { "disparagement", Offensive }, { "ethnic_slur", Offensive }, { "obscenity", Offensive },
            { "colloquialism", Informal }, { "trade_name", TradeName }, { "trademark", TradeName },
            { "abbreviation", Abbreviation }, { "acronym", Abbreviation }, { "yiddish", Foreign },
            { "french", Foreign }, { "regionalism", Foreign }, { "dialect", Foreign } };
        for (const Entry& entry : entries)
            if (head == entry.head)
                return entry.label;
        return 0;
    }

    // Parses one line of a data file; none when it is not a synset line.
    std::optional<Synset> ParseSynset(const std::string& line)
    {
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))
            return std::nullopt;
        // Without a bar, find gives npos and substr takes the whole line as fields; the gloss then
        // stays empty and the synset is still accepted.
        auto bar = line.find(" | ");
        std::vector<std::string> tokens = SplitSpaces(line.substr(0, bar));
        if (tokens.size() < 4)
            return std::nullopt;
        Synset synset;
        auto offset = ParseNumber(tokens[0], 10);
        auto lexFile = ParseNumber(tokens[1], 10);
        // The word count is hexadecimal, unlike the offset, file number and pointer count: "0a"
        // means ten words.
        auto wordCount = ParseNumber(tokens[3], 16);
        if (!offset || !lexFile || !wordCount || tokens[2].size() != 1)
            return std::nullopt;
        synset.offset = *offset;
        synset.lexFile = static_cast<int>(*lexFile);
        synset.ssType = tokens[2][0];
        // Tokens 0 to 3 are the offset, file number, type and word count. From here `at` walks the
        // variable part: two tokens per word, then the pointer count, then four tokens per
        // pointer.
        std::size_t at = 4;
        for (long i = 0; i < *wordCount; ++i) {
            if (at + 1 >= tokens.size())
                return std::nullopt;
            std::string text = tokens[at];
            if (auto paren = text.find('('); paren != std::string::npos)
                text.erase(paren); // Adjective position markers: "(a)", "(p)", "(ip)".
            auto lexId = ParseNumber(tokens[at + 1], 16);
            if (!lexId)
                return std::nullopt;
            synset.words.push_back({ text, static_cast<int>(*lexId) });
            at += 2;
        }
        if (at >= tokens.size())
            return std::nullopt;
        auto pointerCount = ParseNumber(tokens[at++], 10);
        if (!pointerCount)
            return std::nullopt;
        for (long i = 0; i < *pointerCount; ++i) {
            if (at + 3 >= tokens.size())
                return std::nullopt;
            // A pointer is a symbol, a target offset, a part of speech and a source/target field.
            // Only usage domains (";u") are kept. The part of speech is not read, because Load
            // looks up every target among the nouns.
            if (tokens[at] == ";u") {
                auto target = ParseNumber(tokens[at + 1], 10);
                // Four hexadecimal digits: the upper two are the source word's number, the lower
                // two the target's. "0200" shifted right by 8 gives word 2, and "0000" gives 0,
                // the whole synset.
                auto sourceTarget = ParseNumber(tokens[at + 3], 16);
                if (!target || !sourceTarget)
                    return std::nullopt;
                // The label is resolved once every noun synset is known; keep the target offset for now.
                synset.usages.push_back(
                    { static_cast<int>(*sourceTarget >> 8), static_cast<unsigned>(*target) });
            }
            at += 4;
        }
        if (bar != std::string::npos) {
            synset.gloss = line.substr(bar + 3);
            while (!synset.gloss.empty() && std::isspace(static_cast<unsigned char>(synset.gloss.back())))
                synset.gloss.pop_back();
        }
        return synset;
    }

    bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

// The letters stand in the order of Pos; adverbs get 'r' because 'a' is taken by adjectives.
char PosLetter(Pos pos) { return "nvar"[PosIndex(pos)]; }

unsigned WordNet::GlossLabels(const std::string& gloss)
{
    // Cutting at the first quotation mark keeps words in the examples from labelling the sense.
    // With no quotation mark, the whole gloss is searched.
    std::string definition = Lower(gloss.substr(0, gloss.find('"')));
    unsigned labels = 0;
    for (std::size_t open = definition.find('('); open != std::string::npos;
         open = definition.find('(', open + 1)) {
        std::size_t close = definition.find(')', open);
        // The text from one opening bracket up to its closing one, or to the end when it is never
        // closed. The tests below look for parts of it, so "(British informal)" gives Informal and
        // one bracket can set several labels.
        std::string label = definition.substr(open, close == std::string::npos ? close : close - open);
        if (Contains(label, "slang"))
            labels |= Slang;
        if (Contains(label, "archaic") || Contains(label, "obsolete") || Contains(label, "old-fashioned"))
            labels |= Archaic;
        if (Contains(label, "ethnic slur") || Contains(label, "offensive") || Contains(label, "vulgar")
            || Contains(label, "disparaging") || Contains(label, "derogatory") || Contains(label, "obscene"))
            labels |= Offensive;
        if (Contains(label, "informal"))
            labels |= Informal;
        if (Contains(label, "trademark"))
            labels |= TradeName;
        if (Contains(label, "yiddish") || Contains(label, "scottish") || Contains(label, "dialect"))
            labels |= Foreign;
    }
    // These are searched for outside brackets too, so they are whole phrases: "offensive term for
    // a neighbour" is labelled, while a definition that merely uses the word "offensive" is not.
    static const char* const offensivePhrases[]
        = { "offensive term", "offensive name", "vulgar term", "vulgar expression", "vulgar name",
              "derogatory term", "disparaging term", "contemptuous term", "insulting term", "obscene term" };
    for (const char* phrase : offensivePhrases)
        if (Contains(definition, phrase))
            labels |= Offensive;
    return labels;
}

// Reads the data, index and exception files of each part of speech, then resolves usage domains,
// then adds the tag counts. An unreadable file or a damaged data or index line abandons the whole
// load; short exception lines and malformed count lines are skipped.
std::optional<WordNet> WordNet::Load(const std::filesystem::path& folder)
{
    WordNet wordNet;
    for (Pos pos : AllPos) {
        PosData& posData = wordNet.data[PosIndex(pos)];
        const std::string name = PosFileNames[PosIndex(pos)];
        auto dataLines = ReadLines(folder / ("data." + name));
        if (!dataLines)
            return std::nullopt;
        for (const std::string& line : *dataLines) {
            if (line.empty() || line[0] == ' ')
                continue; // The licence header.
            auto synset = ParseSynset(line);
            if (!synset) {
                Fail("damaged input " + (folder / ("data." + name)).string() + ": cannot read line \""
                    + line.substr(0, 40) + "\"");
                return std::nullopt;
            }
            // Copied out before the synset is moved into the map. If an offset occurs twice,
            // emplace keeps the first synset.
            long offset = synset->offset;
            posData.synsets.emplace(offset, std::move(*synset));
        }
        auto indexLines = ReadLines(folder / ("index." + name));
        if (!indexLines)
            return std::nullopt;
        for (const std::string& line : *indexLines) {
            if (line.empty() || line[0] == ' ')
                continue;
            std::vector<std::string> tokens = SplitSpaces(line);
            auto synsetCount = tokens.size() > 3 ? ParseNumber(tokens[2], 10) : std::nullopt;
            // The fixed fields and the offsets must all be there, which also keeps the subtraction
            // below from going under zero.
            if (!synsetCount || tokens.size() < static_cast<std::size_t>(*synsetCount) + 4) {
                Fail("damaged input " + (folder / ("index." + name)).string() + ": cannot read line \""
                    + line.substr(0, 40) + "\"");
                return std::nullopt;
            }
            std::vector<long>& offsets = posData.index[tokens[0]];
            // Offsets are counted from the end because a varying number of pointer symbols stands
            // before them. "mug n 2 0 2 0 00001500 00001600" has 8 tokens and 2 synsets, so
            // reading starts at token 6. File order is kept, as SensesOf takes the sense number
            // from the position.
            for (std::size_t i = tokens.size() - static_cast<std::size_t>(*synsetCount); i < tokens.size();
                 ++i)
                if (auto offset = ParseNumber(tokens[i], 10))
                    offsets.push_back(*offset);
        }
        auto exceptionLines = ReadLines(folder / (name + ".exc"));
        if (!exceptionLines)
            return std::nullopt;
        for (const std::string& line : *exceptionLines) {
            std::vector<std::string> tokens = SplitSpaces(line);
            if (tokens.size() < 2)
                continue;
            // The first token is the inflected form and the rest are its bases. Counting each base
            // here as well lets ExceptionFormCount answer without searching every form.
            auto& bases = posData.exceptions[tokens[0]];
            for (std::size_t i = 1; i < tokens.size(); ++i) {
                bases.push_back(tokens[i]);
                ++posData.exceptionForms[tokens[i]];
            }
        }
    }
    // Usage pointers name a domain synset among the nouns; turn each into the label it stands for.
    const auto& nouns = wordNet.data[PosIndex(Pos::Noun)].synsets;
    // Runs after all files are read, since a synset may point to a noun that comes later. Until
    // this loop `second` holds an offset, afterwards label bits; an unknown target becomes 0.
    // Changing noun synsets on the way does no harm, as DomainLabel reads only their words.
    for (PosData& posData : wordNet.data) {
        for (auto& [offset, synset] : posData.synsets) {
            for (auto& usage : synset.usages) {
                auto domain = nouns.find(static_cast<long>(usage.second));
                usage.second = domain == nouns.end() ? 0 : DomainLabel(domain->second);
            }
        }
    }
    auto countLines = ReadLines(folder / "cntlist.rev");
    if (!countLines)
        return std::nullopt;
    for (const std::string& line : *countLines) {
        std::vector<std::string> tokens = SplitSpaces(line);
        if (tokens.size() != 3)
            continue;
        // "lemma%type:lexfile:lexid:head:headid" -> keep "lemma%type:lexfile:lexid".
        std::string key = tokens[0];
        auto percent = key.find('%');
        // In "eat%2:34:00::" the third colon after the percent sign ends the lexid, leaving
        // "eat%2:34:00". Each step passes npos on unchanged, because npos + 1 wraps to 0 and would
        // restart the search at the beginning.
        auto third = percent == std::string::npos ? std::string::npos : key.find(':', percent);
        third = third == std::string::npos ? third : key.find(':', third + 1);
        third = third == std::string::npos ? third : key.find(':', third + 1);
        auto count = ParseNumber(tokens[2], 10);
        if (third == std::string::npos || !count)
            continue;
        // Keys that differ only in the head fields dropped above become the same key, so their
        // counts are added up.
        wordNet.tagCounts[key.substr(0, third)] += static_cast<int>(*count);
    }
    return wordNet;
}

bool WordNet::HasLemma(const std::string& lemma, Pos pos) const
{
    return data[PosIndex(pos)].index.count(lemma) != 0;
}

std::vector<Sense> WordNet::SensesOf(const std::string& lemma) const
{
    std::vector<Sense> senses;
    for (Pos pos : AllPos) {
        const PosData& posData = data[PosIndex(pos)];
        auto entry = posData.index.find(lemma);
        if (entry == posData.index.end())
            continue;
        int number = 0;
        for (long offset : entry->second) {
            // Counted before the lookup, so a sense whose synset is not found still uses up its
            // number and later senses keep their rank.
            ++number;
            auto found = posData.synsets.find(offset);
            if (found == posData.synsets.end())
                continue;
            const Synset& synset = found->second;
            Sense sense;
            sense.pos = pos;
            sense.senseNumber = number;
            // Points into this object's own map, so a Sense must not outlive the WordNet it came
            // from.
            sense.synset = &synset;
            sense.labels = GlossLabels(synset.gloss);
            for (std::size_t w = 0; w < synset.words.size(); ++w) {
                const SynsetWord& word = synset.words[w];
                // Lemmas are lower case while synsets keep their capitals, so "mars" has to match
                // "Mars". If no word matches, the sense is still returned, with its gloss labels
                // only and a tag count of 0.
                if (Lower(word.text) != lemma)
                    continue;
                sense.isProper = Lower(word.text) != word.text;
                // Word numbers count from 1, hence w + 1. A label tied to another word of the
                // synset does not apply to this lemma; source 0 applies to all of them.
                for (const auto& [source, label] : synset.usages)
                    if (source == 0 || source == static_cast<int>(w + 1))
                        sense.labels |= label;
                char type = synset.ssType == 's' ? '5' : "1234"[PosIndex(pos)];
                char key[64];
                // Rebuilds the shortened key that Load stored: noun "mug" in file 6 with lexid 0
                // gives "mug%1:06:00". The two-digit padding must match cntlist.rev, or the count
                // is not found and stays 0. Satellite adjectives use type 5 instead of 3.
                std::snprintf(key, sizeof key, "%%%c:%02d:%02d", type, synset.lexFile, word.lexId);
                auto count = tagCounts.find(lemma + key);
                if (count != tagCounts.end())
                    sense.tagCount = count->second;
                break;
            }
            senses.push_back(sense);
        }
    }
    return senses;
}

std::vector<std::string> WordNet::ExceptionBases(const std::string& word, Pos pos) const
{
    const auto& exceptions = data[PosIndex(pos)].exceptions;
    auto found = exceptions.find(word);
    return found == exceptions.end() ? std::vector<std::string> {} : found->second;
}

int WordNet::ExceptionFormCount(const std::string& base, Pos pos) const
{
    const auto& forms = data[PosIndex(pos)].exceptionForms;
    auto found = forms.find(base);
    return found == forms.end() ? 0 : found->second;
}

} // namespace wordlist
