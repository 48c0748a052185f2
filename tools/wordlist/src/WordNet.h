// WordNet.h — the lexical database: senses in frequency order, glosses, usage labels, exception lists.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wordlist {

enum class Pos { Noun, Verb, Adj, Adv };
constexpr std::array<Pos, 4> AllPos = { Pos::Noun, Pos::Verb, Pos::Adj, Pos::Adv };

// Why a sense is not fit to be a game word's meaning (bits; several may hold).
enum Label : unsigned {
    Slang = 1u << 0, // Usage domain "slang", or "(slang)" in the gloss.
    Archaic = 1u << 1, // Usage domain "archaism", or "(archaic)", "(obsolete)", "(old-fashioned)".
    Offensive = 1u << 2, // Usage domain "ethnic slur", "disparagement", "obscenity"; or said so in the gloss.
    Informal = 1u << 3, // Usage domain "colloquialism" or "(informal)": usable, but other senses come first.
    TradeName = 1u << 4, // A brand: a proper noun in all but spelling.
    Abbreviation = 1u << 5, // Usage domain "abbreviation" or "acronym".
    Foreign = 1u << 6, // "(Yiddish)", "(Scottish)" and the like: not general English.
};

struct SynsetWord {
    std::string text; // As written: underscores for spaces, capitals kept, adjective markers removed.
    int lexId = 0;
};

struct Synset {
    long offset = 0;
    int lexFile = 0;
    char ssType = 'n'; // n, v, a, s (adjective satellite), r.
    std::vector<SynsetWord> words;
    // Usage labels from domain pointers: (word number counted from 1, or 0 for the whole synset, label).
    std::vector<std::pair<int, unsigned>> usages;
    std::string gloss; // Everything after the bar: definition, then quoted examples.
};

// One sense of a lemma: the synset it names, its rank and tag count, and what labels hold for it.
struct Sense {
    Pos pos = Pos::Noun;
    int senseNumber = 1; // 1 is WordNet's most frequent sense for this part of speech.
    int tagCount = 0; // Occurrences in the sense-tagged corpus; 0 when never tagged.
    const Synset* synset = nullptr;
    unsigned labels = 0;
    bool isProper = false; // The lemma is written with a capital in this synset ("Mars", "Nice").
};

class WordNet {
public:
    // Reads data.*, index.*, *.exc and cntlist.rev from the folder; none (after naming the missing or
    // damaged file) when one cannot be read.
    static std::optional<WordNet> Load(const std::filesystem::path& folder);

    // Every sense of the lemma (lower case, single word) of every part of speech, noun senses first, each
    // part of speech in WordNet's sense order.
    std::vector<Sense> SensesOf(const std::string& lemma) const;
    bool HasLemma(const std::string& lemma, Pos pos) const;
    // Base forms listed for an irregular inflected form ("ate" -> "eat"), in file order.
    std::vector<std::string> ExceptionBases(const std::string& word, Pos pos) const;
    // How many irregular forms list this base ("eat": "ate", "eaten" -> 2).
    int ExceptionFormCount(const std::string& base, Pos pos) const;

    // The labels a gloss carries in its own words ("(slang)", "offensive term for ...").
    static unsigned GlossLabels(const std::string& gloss);

private:
    struct PosData {
        std::map<long, Synset> synsets;
        std::map<std::string, std::vector<long>> index; // Lemma -> synset offsets in sense order.
        std::map<std::string, std::vector<std::string>> exceptions;
        std::map<std::string, int> exceptionForms;
    };
    std::array<PosData, 4> data;
    std::map<std::string, int> tagCounts; // "lemma%type:lexfile:lexid" -> count.
};

char PosLetter(Pos pos);

} // namespace wordlist
