// LevelRecordFuzz.cpp — the level record reader over any text, and what the writer's text reads back as.
#include "FuzzSupport.h"
#include "game/content/LevelRecord.h"

#include <algorithm>

namespace {

bool IsPlainWord(const std::string& word)
{
    return !word.empty() && word.find_first_of("_|") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::CheckLogLines();
    const std::string_view text = fuzz::AsText(data, size);

    // The whole input as a stored record: any text reads as a percentage and a list, never fails.
    const int percent = progress::PercentOf(text);
    FUZZ_CHECK(percent >= 0 && percent <= 100);
    std::vector<std::string> found = progress::FoundWords(text);
    if (percent == 100)
        FUZZ_CHECK(found.empty());

    // The input as a board: lines "a<answer>", "s<answer still to find>", "w<word found>".
    std::vector<std::string> answers, answersToShow, answersShowed;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        std::string word(line.substr(1));
        if (line[0] == 'a')
            answers.push_back(word);
        else if (line[0] == 's')
            answersToShow.push_back(word);
        else if (line[0] == 'w')
            answersShowed.push_back(word);
    }
    const std::string record = progress::RecordText(answers, answersToShow, answersShowed);
    const long long total = static_cast<long long>(answers.size());
    const long long done = total - static_cast<long long>(answersToShow.size());

    // What the record must hold: the first `done` distinct found words that are answers.
    std::vector<std::string> expected;
    for (const auto& word : answersShowed)
        if (static_cast<long long>(expected.size()) < done
            && std::find(answers.begin(), answers.end(), word) != answers.end()
            && std::find(expected.begin(), expected.end(), word) == expected.end())
            expected.push_back(word);

    const int readBack = progress::PercentOf(record);
    if (done >= 0 && total > 0 && total <= 0x7fffffff)
        FUZZ_CHECK(readBack == static_cast<int>(done * 100 / total));
    else
        FUZZ_CHECK(readBack == 0);
    const bool plain = std::all_of(expected.begin(), expected.end(), IsPlainWord);
    if (plain && done >= 0 && readBack < 100)
        FUZZ_CHECK(progress::FoundWords(record) == expected);

    auto labels = progress::SetPercentageCounter(answers.size(), answersToShow.size());
    FUZZ_CHECK(labels.counterText == labels.completedGame + "/" + labels.completeGame);
    return 0;
}
