// Random.cpp — the seed source and generators.
#include "game/core/Random.h"

#include <chrono>
#include <optional>

namespace platform {

namespace {
    // Empty while the clock supplies seeds. Once set, every NextSeed call advances it, so the
    // order in which generators are made decides which seed each one gets.
    std::optional<std::mt19937_64> fixedStream;
    std::optional<RandomGenerator> shared;
}

void SeedSource::UseFixedSeed(std::uint64_t seed) { fixedStream.emplace(seed); }
void SeedSource::UseClock() { fixedStream.reset(); }

std::uint64_t SeedSource::NextSeed()
{
    if (fixedStream)
        return (*fixedStream)();
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

RandomGenerator::RandomGenerator()
    : engine(SeedSource::NextSeed())
{
}

int RandomGenerator::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // The distribution includes its upper bound, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine);
}

RandomGenerator& SharedRandom()
{
    if (!shared)
        shared.emplace();
    return *shared;
}

// Needed after a change of seed source, which leaves an existing shared generator as it was.
void ResetSharedRandom() { shared.emplace(); }

} // namespace platform
