// Random.h — uniform random integers from generators seeded by the process's seed source.
#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The seed source: by default the millisecond tick; with --seed N one process-wide stream seeded with N
// hands every new generator its seed, so runs repeat and successive generators still differ.
class SeedSource {
public:
    static void UseFixedSeed(std::uint64_t seed);
    static void UseClock();
    static std::uint64_t NextSeed();
};

class RandomGenerator {
public:
    // Seeded from the seed source.
    RandomGenerator();
    explicit RandomGenerator(std::uint64_t seed)
        : engine(seed)
    {
    }
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    std::mt19937_64& Engine() { return engine; }

private:
    std::mt19937_64 engine;
};

// The process-wide generator the game draws single numbers from (made on first use from the seed source).
RandomGenerator& SharedRandom();
// Re-seeds the shared generator from the seed source (launch, tests).
void ResetSharedRandom();

} // namespace platform
