// CatalogueBench.cpp — the word-list lookups on a 3,000-level list, read from the resource store.
#include "GeneratedWordList.h"
#include "game/content/WordsJson.h"
#include "game/core/FileResourceStore.h"
#include "game/core/Platform.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A resource store over a temporary folder holding the generated list, installed for the whole run.
class GeneratedCatalogue {
public:
    // The process id in the folder name keeps two runs at the same time from writing to one list.
    GeneratedCatalogue()
        : root(fs::temp_directory_path() / ("ll-catalogue-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(root / "Words_lists");
        std::ofstream(root / WordsJson::ResourcePath, std::ios::binary) << bench::GenerateWordList(3000);
        store = std::make_unique<platform::FileResourceStore>(std::vector<fs::path> { root });
        // Works on a copy of the current services and swaps only the resources, so the other
        // services stay as they were.
        platform::Services services = platform::Current();
        services.resources = store.get();
        platform::Install(services);
        store->GetText(WordsJson::ResourcePath); // The store keeps the bytes, as in the game.
    }
    // The installed services hold a bare pointer to the store, so it is taken out here before the
    // members are destroyed.
    ~GeneratedCatalogue()
    {
        platform::Services services = platform::Current();
        services.resources = nullptr;
        platform::Install(services);
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

private:
    fs::path root;
    std::unique_ptr<platform::FileResourceStore> store;
};

// The local static is built on the first call and shared by the later ones. Callers do this before
// their loop, which keeps the setup out of the timing.
void UseGeneratedCatalogue() { static GeneratedCatalogue catalogue; }

void GetWordFromIdLate(benchmark::State& state)
{
    UseGeneratedCatalogue();
    for (auto _ : state) {
        // The generated ids run from 1 to 3000 in file order, so 2,989 records stand before this
        // one.
        auto word = WordsJson::GetWordFromId(2990);
        if (!word)
            state.SkipWithError("level 2990 not found");
        benchmark::DoNotOptimize(word);
    }
}
BENCHMARK(GetWordFromIdLate)->Unit(benchmark::kMicrosecond);

void GetWordFromIdFirst(benchmark::State& state)
{
    UseGeneratedCatalogue();
    for (auto _ : state) {
        // The first record of the file, the opposite end from the late lookup.
        auto word = WordsJson::GetWordFromId(1);
        benchmark::DoNotOptimize(word);
    }
}
BENCHMARK(GetWordFromIdFirst)->Unit(benchmark::kMicrosecond);

void GetWords(benchmark::State& state)
{
    UseGeneratedCatalogue();
    for (auto _ : state) {
        auto words = WordsJson::GetWords();
        if (words.size() != 3000)
            state.SkipWithError("not 3,000 records");
        benchmark::DoNotOptimize(words.data());
    }
}
BENCHMARK(GetWords)->Unit(benchmark::kMicrosecond);

} // namespace
