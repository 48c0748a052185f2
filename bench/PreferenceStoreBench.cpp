// PreferenceStoreBench.cpp — cost of one committed set, one read and opening with quick_check, on the store
// file.
//
// Each benchmark times every operation on its own and reports the median and 99th percentile of those
// single operations (p50_us, p99_us) next to the mean that the library prints; run with repetitions for
// the spread, e.g. --benchmark_repetitions=5. All run on a store holding 10,000 keys.
#include "backends/store/SqlitePreferenceStore.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::SqlitePreferenceStore;

constexpr int kKeys = 10000;
constexpr int kIntKeys = 8;

// A data directory holding a closed store of kKeys keys: integer settings and level records, made once
// and removed when the benchmarks end.
class TenThousandKeys {
public:
    static const fs::path& Dir()
    {
        static TenThousandKeys made;
        return made.dir;
    }

private:
    TenThousandKeys()
    {
        std::string pattern = (fs::temp_directory_path() / "letterloom-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir = pattern;
        auto opened = SqlitePreferenceStore::Open(dir);
        if (opened.status != SqlitePreferenceStore::OpenStatus::Ok)
            std::abort();
        const char* settings[kIntKeys] = { "Sound", "NextLevel", "PlayCount", "PauseResume",
            "LevelsPlayedSinceAd", "PuzzlesPlayedSinceAd", "HintsShowedSinceAd", "HighScore" };
        for (const char* key : settings)
            opened.store->SetInt(key, 1);
        for (int level = 1; level <= kKeys - kIntKeys; ++level)
            opened.store->SetString("LevelDet-" + std::to_string(level), "4/5|stare_tears_rates_aster");
        opened.store->Save();
    }
    ~TenThousandKeys()
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
};

std::unique_ptr<SqlitePreferenceStore> OpenTenThousand()
{
    auto opened = SqlitePreferenceStore::Open(TenThousandKeys::Dir());
    if (opened.status != SqlitePreferenceStore::OpenStatus::Ok)
        std::abort();
    return std::move(opened.store);
}

// Times `operation` alone on every iteration and reports the mean as the benchmark's time, plus the
// median and 99th percentile of the single operations.
template <class Operation, class Untimed = void (*)()>
void TimeEach(
    benchmark::State& state, Operation operation, Untimed beforeEach = [] {})
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    long long index = 0;
    for (auto _ : state) {
        beforeEach();
        auto start = Clock::now();
        operation(index++);
        auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        micros.push_back(elapsed * 1e6);
    }
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void PrefsSetIntCommitted(benchmark::State& state)
{
    auto store = OpenTenThousand();
    TimeEach(state, [&](long long i) { store->SetInt("Sound", static_cast<int>(i & 1)); });
}

void PrefsSetStringCommitted(benchmark::State& state)
{
    auto store = OpenTenThousand();
    std::vector<std::string> keys;
    for (int level = 1; level <= 100; ++level)
        keys.push_back("LevelDet-" + std::to_string(level));
    TimeEach(
        state, [&](long long i) { store->SetString(keys[static_cast<size_t>(i % 100)], "2/5|stare_tears"); });
}

void PrefsGetInt(benchmark::State& state)
{
    auto store = OpenTenThousand();
    TimeEach(state, [&](long long) { benchmark::DoNotOptimize(store->GetInt("NextLevel")); });
}

void PrefsGetString(benchmark::State& state)
{
    auto store = OpenTenThousand();
    TimeEach(state, [&](long long) { benchmark::DoNotOptimize(store->GetString("LevelDet-5000")); });
}

// A set followed by Save(): the checkpoint with its syncs, for scale (the disk decides this one).
void PrefsSetThenSave(benchmark::State& state)
{
    auto store = OpenTenThousand();
    TimeEach(state, [&](long long i) {
        store->SetInt("NextLevel", static_cast<int>(i));
        store->Save();
    });
}

// Opening includes the lock, PRAGMA quick_check over all 10,000 keys and preparing the statements;
// closing the previous one is left out of the time.
void PrefsOpenWithQuickCheck(benchmark::State& state)
{
    TenThousandKeys::Dir();
    std::unique_ptr<SqlitePreferenceStore> store;
    TimeEach(
        state, [&](long long) { store = OpenTenThousand(); }, [&] { store.reset(); });
    store.reset();
}

void Configure(benchmark::internal::Benchmark* bench)
{
    bench->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(PrefsSetIntCommitted)->Apply(Configure);
BENCHMARK(PrefsSetStringCommitted)->Apply(Configure);
BENCHMARK(PrefsGetInt)->Apply(Configure);
BENCHMARK(PrefsGetString)->Apply(Configure);
BENCHMARK(PrefsSetThenSave)->Apply(Configure)->Iterations(200);
BENCHMARK(PrefsOpenWithQuickCheck)->Apply(Configure);

} // namespace
