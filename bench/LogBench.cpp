// LogBench.cpp — cost of one diagnostic line through the log to the data directory's file, as a window
// run writes it (file sink on, the terminal taking warnings only), rotation included.
#include "game/core/Log.h"
#include "game/core/LogFile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

void BM_LogLineToFile(benchmark::State& state)
{
    std::string pattern = (fs::temp_directory_path() / "letterloom-logbench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    std::string error;
    auto file = platform::LogFile::Open(pattern, error);
    if (!file)
        std::abort();
    file->AllowRotation(); // As the running game, which holds the data directory.
    platform::Log::RemoveAllSinks();
    platform::Log::AddSink([](std::string_view) {}, platform::Log::Level::Warn); // The quiet terminal.
    platform::Log::AddSink([f = file.get()](std::string_view line) { f->Write(line); });
    const std::string line = "SavedMainGame UpdateGameDetails -- 12 -- 2/5|ant_tan";
    for (auto _ : state)
        platform::Log::Info(line);
    platform::Log::RemoveAllSinks();
    file.reset();
    fs::remove_all(pattern);
}
BENCHMARK(BM_LogLineToFile)->Unit(benchmark::kMicrosecond);

} // namespace
