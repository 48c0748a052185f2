// DriverLineFuzz.cpp — the driver's command parser over fuzzed lines (one per input line).
#include "FuzzSupport.h"
#include "backends/headless/DriverCommand.h"

namespace {

void CheckLine(std::string_view line)
{
    headless::ParseResult result = headless::ParseDriverLine(line);
    // Exactly one of: skipped, a command, an error.
    const int outcomes = (result.skip ? 1 : 0) + (result.command ? 1 : 0) + (result.error.empty() ? 0 : 1);
    FUZZ_CHECK(outcomes == 1);
    if (!result.command)
        return;
    const headless::DriverCommand& cmd = *result.command;
    FUZZ_CHECK(!cmd.words.empty());
    for (const auto& word : cmd.words) {
        FUZZ_CHECK(!word.empty() && word.find_first_of(" \t") == std::string::npos);
        FUZZ_CHECK(line.find(word) != std::string_view::npos);
    }
    // The free text is the end of the line as it stands (less a trailing carriage return).
    std::string_view body = line;
    if (!body.empty() && body.back() == '\r')
        body.remove_suffix(1);
    if (cmd.hasText)
        FUZZ_CHECK(body.ends_with(cmd.text));
    else
        FUZZ_CHECK(cmd.text.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::CheckLogLines();
    const std::string_view text = fuzz::AsText(data, size);
    // The driver reads standard input line by line, so a line never holds a newline.
    std::size_t start = 0;
    do {
        std::size_t end = std::min(text.find('\n', start), text.size());
        CheckLine(text.substr(start, end - start));
        start = end + 1;
    } while (start <= text.size());
    return 0;
}
