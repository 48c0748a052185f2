// WordsJsonFuzz.cpp — the word-list reader and its three lookups over a fuzzed finding-words.json.
#include "FuzzSupport.h"
#include "content/WordsJson.h"
#include "platform/Platform.h"
#include "platform/Random.h"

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
    platform::SeedSource::UseFixedSeed(1);
    platform::ResetSharedRandom();

    std::vector<Word> words = WordsJson::GetWords();
    std::set<int> ids;
    for (const Word& word : words)
        ids.insert(word.id);

    // Lookups by every id in the list, and by one that is not in it.
    for (int id : ids) {
        auto found = WordsJson::GetWordFromId(id);
        FUZZ_CHECK(found && found->id == id);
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
