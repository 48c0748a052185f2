// WordListBench.cpp — the word-list lookups on the packaged, generated list, as the game reads it.
#include "game/content/WordsJson.h"
#include "game/core/FileResourceStore.h"
#include "game/core/Platform.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace {

// A resource store over the packaged assets, installed for the whole run; the store keeps the bytes
// once read, as in the game, so each lookup measures the parse and the walk.
class PackagedCatalogue {
public:
    PackagedCatalogue()
        : store(std::make_unique<platform::FileResourceStore>(
            std::vector<std::filesystem::path> { std::filesystem::path(LETTERLOOM_ASSETS_DIR) }))
    {
        platform::Services services = platform::Current();
        services.resources = store.get();
        platform::Install(services);
        store->GetText(WordsJson::ResourcePath);
    }

private:
    std::unique_ptr<platform::FileResourceStore> store;
};

std::size_t UsePackagedCatalogue()
{
    static PackagedCatalogue catalogue;
    static std::size_t count = WordsJson::GetWords().size();
    return count;
}

void PackagedGetWords(benchmark::State& state)
{
    std::size_t count = UsePackagedCatalogue();
    if (count == 0)
        state.SkipWithError("the packaged word list is missing or empty");
    for (auto _ : state) {
        auto words = WordsJson::GetWords();
        benchmark::DoNotOptimize(words.data());
    }
    state.counters["levels"] = static_cast<double>(count);
}
BENCHMARK(PackagedGetWords)->Unit(benchmark::kMicrosecond);

void PackagedGetWordFromIdLast(benchmark::State& state)
{
    int last = static_cast<int>(UsePackagedCatalogue());
    for (auto _ : state) {
        auto word = WordsJson::GetWordFromId(last);
        if (!word)
            state.SkipWithError("the last level is not found by its id");
        benchmark::DoNotOptimize(word);
    }
}
BENCHMARK(PackagedGetWordFromIdLast)->Unit(benchmark::kMicrosecond);

void PackagedGetWordFromIdFirst(benchmark::State& state)
{
    UsePackagedCatalogue();
    for (auto _ : state) {
        auto word = WordsJson::GetWordFromId(1);
        benchmark::DoNotOptimize(word);
    }
}
BENCHMARK(PackagedGetWordFromIdFirst)->Unit(benchmark::kMicrosecond);

} // namespace
