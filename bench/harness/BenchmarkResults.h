// BenchmarkResults.h — runs letterloom-bench with repetitions and reads its JSON report: per case, one
// figure per repetition (the time of one iteration, or one of the case's counters).
#pragma once

#include "Samples.h"
#include "game/core/Json.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class BenchmarkResults {
public:
    // Runs `benchBinary` on the cases matching `filter`, `repetitions` times each, writing the JSON
    // report to `jsonOut`; the console lines go to standard error as they come. None when it fails.
    // `env` (NAME=VALUE) is added to the benchmark's environment (DISPLAY for the window cases).
    static std::optional<BenchmarkResults> Run(const std::string& benchBinary, const std::string& filter,
        int repetitions, const std::filesystem::path& jsonOut, const std::vector<std::string>& env = {});
    // Reads a report written before.
    static std::optional<BenchmarkResults> Load(const std::filesystem::path& jsonFile);

    // The case's time per iteration in milliseconds, one value per repetition. `name` is the case's
    // name as the report gives it up to its first suffix ("LevelSetUp/1" matches
    // "LevelSetUp/1/real_time").
    Samples TimeMs(const std::string& name) const;
    // A user counter of the case ("p99_ms"), one value per repetition.
    Samples Counter(const std::string& name, const std::string& counter) const;
    // The report's context: the library's build type, the machine's CPUs and load.
    json::Value Context() const { return report.Root()["context"]; }

private:
    explicit BenchmarkResults(json::Document d)
        : report(std::move(d))
    {
    }
    template <class Pick> Samples Collect(const std::string& name, Pick pick) const;

    json::Document report;
};

} // namespace bench
