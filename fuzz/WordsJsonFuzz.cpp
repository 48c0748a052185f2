// WordsJsonFuzz.cpp — the word-list reader and its three lookups over a fuzzed finding-words.json.
#include "FuzzSupport.h"
#include "game/content/WordsJson.h"
#include "game/core/Platform.h"
#include "game/core/Random.h"

#include <algorithm>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::CheckLogLines();
    static fuzz::MemoryResourceStore store;
    store.texts[WordsJson::ResourcePath] = std::string(fuzz::AsText(data, size));
    platform::Services services;
    services.resources = &store;
    platform::Install(services);
    // Every input starts from the same statics and the same random stream, so a crash replays.
    WordsJson::showedId.clear();
    WordsJson::previousId = -1;
    WordsJson::ForgetReportedRecords(); // Else the set of reported records grows with every input.
    platform::SeedSource::UseFixedSeed(1);
    platform::ResetSharedRandom();

    std::vector<Word> words = WordsJson::GetWords();
    std::set<int> ids;
    for (const Word& word : words)
        ids.insert(word.id);

    // Every record the reader keeps is playable: ids from 1 and unique, answers of a to z, each an
    // anagram of the first, none repeated.
    for (const Word& word : words) {
        FUZZ_CHECK(word.id >= 1 && !word.correct_options.empty());
        std::string letters = word.correct_options[0];
        std::sort(letters.begin(), letters.end());
        std::set<std::string> seen;
        for (const std::string& answer : word.correct_options) {
            FUZZ_CHECK(!answer.empty()
                && std::all_of(answer.begin(), answer.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
            std::string sorted = answer;
            std::sort(sorted.begin(), sorted.end());
            FUZZ_CHECK(sorted == letters && seen.insert(answer).second);
        }
    }
    FUZZ_CHECK(ids.size() == words.size());

    // Lookups by every id in the list give the record the full read kept, and one not in it gives none.
    for (const Word& word : words) {
        auto found = WordsJson::GetWordFromId(word.id);
        FUZZ_CHECK(found && found->id == word.id && found->correct_options == word.correct_options
            && found->meanings == word.meanings);
    }
    int absent = ids.empty() ? 1 : *ids.rbegin() + (*ids.rbegin() < 0x7fffffff ? 1 : 0);
    if (!ids.count(absent))
        FUZZ_CHECK(!WordsJson::GetWordFromId(absent));

    // Random picks: never a won id nor the previous pick, and none only when those are all there is.
    // Winning every other id first drives the give-up rules.
    bool winThis = false;
    for (int id : ids) {
        if (winThis)
            WordsJson::showedId.push_back(id);
        winThis = !winThis;
    }
    for (int pick = 0; pick < 4; ++pick) {
        const int previous = WordsJson::previousId;
        auto word = WordsJson::GetRandomWord();
        FUZZ_CHECK(PlayStats::TotalWordPuzzles == static_cast<int>(words.size()));
        std::size_t open = 0;
        for (int id : ids)
            open += std::count(WordsJson::showedId.begin(), WordsJson::showedId.end(), id) == 0
                && id != previous;
        if (!word) {
            FUZZ_CHECK(open == 0);
            continue;
        }
        FUZZ_CHECK(ids.count(word->id) == 1);
        FUZZ_CHECK(std::count(WordsJson::showedId.begin(), WordsJson::showedId.end(), word->id) == 0);
        FUZZ_CHECK(word->id != previous);
    }
    platform::Install({});
    return 0;
}
