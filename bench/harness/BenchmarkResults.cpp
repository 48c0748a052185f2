// BenchmarkResults.cpp — the Google Benchmark run and the few fields of its JSON report the table needs.
#include "BenchmarkResults.h"

#include "GameProcess.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace bench {

namespace {

    // Any unit not tested here, "ms" included, falls through and the value comes back unchanged.
    // For example, 2500 with "us" gives 2.5.
    double ToMilliseconds(double value, std::string_view unit)
    {
        if (unit == "ns")
            return value / 1e6;
        if (unit == "us")
            return value / 1e3;
        if (unit == "s")
            return value * 1e3;
        return value;
    }

    bool SameCase(std::string_view reported, std::string_view name)
    {
        // The slash test keeps "LevelSetUp/1" from matching "LevelSetUp/10". Indexing at
        // name.size() stays in range because a reported name that starts with `name` but is not
        // equal to it must be longer.
        return reported == name || (reported.starts_with(name) && reported[name.size()] == '/');
    }

} // namespace

std::optional<BenchmarkResults> BenchmarkResults::Run(const std::string& benchBinary,
    const std::string& filter, int repetitions, const std::filesystem::path& jsonOut,
    const std::vector<std::string>& env)
{
    GameProcess::Options o;
    o.binary = benchBinary;
    o.env = env;
    o.args = { "--benchmark_filter=" + filter, "--benchmark_repetitions=" + std::to_string(repetitions),
        "--benchmark_out=" + jsonOut.string(), "--benchmark_out_format=json", "--benchmark_color=false" };
    GameProcess run(o);
    if (!run.Running()) {
        std::cerr << "bench: cannot run " << benchBinary << "\n";
        return std::nullopt;
    }
    run.CloseInput();
    // The 30 minutes are given to each read afresh, so they do not limit the run as a whole.
    while (auto line = run.ReadLine(std::chrono::minutes(30)))
        std::cerr << "  " << *line << "\n";
    // The status is checked before loading, so a report left at this path by an earlier run is not
    // taken for the result of a failed one.
    if (int status = run.Finish(); status != 0) {
        std::cerr << "bench: " << benchBinary << " ended with status " << status << "\n";
        return std::nullopt;
    }
    return Load(jsonOut);
}

std::optional<BenchmarkResults> BenchmarkResults::Load(const std::filesystem::path& jsonFile)
{
    std::ifstream in(jsonFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    json::Document d = json::Document::Parse(text.str());
    // A file that could not be opened leaves the text empty and is turned away here too.
    if (!d.Ok() || !d.Root()["benchmarks"].IsArray()) {
        std::cerr << "bench: " << jsonFile.string() << " is not a benchmark report"
                  << (d.Ok() ? std::string() : " (" + d.Error() + ")") << "\n";
        return std::nullopt;
    }
    return BenchmarkResults(std::move(d));
}

// `pick` takes one report entry and returns its figure or none. Entries without a figure are
// skipped, so there can be fewer samples than repetitions.
template <class Pick> Samples BenchmarkResults::Collect(const std::string& name, Pick pick) const
{
    Samples s;
    json::Value all = report.Root()["benchmarks"];
    for (std::size_t i = 0; i < all.Size(); ++i) {
        json::Value b = all[i];
        // With repetitions, Google Benchmark also writes mean, median and deviation entries, whose
        // run type is "aggregate". Counting them would mix summaries in with the measurements.
        if (b["run_type"].AsString() != "iteration" || !SameCase(b["name"].AsString().value_or(""), name))
            continue;
        if (b["error_occurred"].AsBool().value_or(false))
            continue;
        if (auto v = pick(b))
            s.Add(*v);
    }
    return s;
}

Samples BenchmarkResults::TimeMs(const std::string& name) const
{
    return Collect(name, [](json::Value b) -> std::optional<double> {
        auto t = b["real_time"].AsDouble();
        if (!t)
            return std::nullopt;
        // Google Benchmark's default unit is nanoseconds, hence the fallback.
        return ToMilliseconds(*t, b["time_unit"].AsString().value_or("ns"));
    });
}

Samples BenchmarkResults::Counter(const std::string& name, const std::string& counter) const
{
    return Collect(name, [&counter](json::Value b) { return b[counter].AsDouble(); });
}

} // namespace bench
