// GeneratedWordList.h — a large synthetic word list in the packaged format, for the read benchmarks.
#pragma once

#include <algorithm>
#include <random>
#include <string>

namespace bench {

// Levels 1..count, 1 to 6 answers each (lower-case, equal length), about 80 characters of meaning per
// answer; fixed seed, so every run reads the same bytes.
inline std::string GenerateWordList(int count)
{
    std::mt19937 rng(20261223u);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const char* const fillers[] = { "a", "small", "thing", "used", "to", "hold", "water", "or",
        "light", "the", "act", "of", "making", "something", "new", "from", "old", "parts", "with", "care" };
    std::string out = "{\n  \"words\": [\n";
    for (int id = 1; id <= count; ++id) {
        int length = pick(3, 7);
        int answers = pick(1, 6);
        std::string letters;
        for (int i = 0; i < length; ++i)
            letters += static_cast<char>('a' + pick(0, 25));
        std::string options;
        std::string meanings;
        for (int a = 0; a < answers; ++a) {
            std::string word = letters;
            std::shuffle(word.begin(), word.end(), rng);
            std::string meaning;
            while (meaning.size() < 80) {
                if (!meaning.empty())
                    meaning += ' ';
                meaning += fillers[pick(0, 19)];
            }
            meaning[0] = static_cast<char>(meaning[0] - 'a' + 'A');
            if (a % 3 == 2)
                meaning += " \\u2014 \\\"quoted\\\"";
            options += (a ? ", \"" : "\"") + word + "\"";
            meanings += (a ? ",\n        \"" : "\n        \"") + meaning + ".\"";
        }
        out += "    {\n      \"id\": " + std::to_string(id) + ",\n      \"correct_options\": [" + options
            + "],\n      \"meanings\": [" + meanings + "\n      ]\n    }" + (id < count ? ",\n" : "\n");
    }
    out += "  ]\n}\n";
    return out;
}

} // namespace bench
