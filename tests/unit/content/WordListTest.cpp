// WordListTest.cpp — the packaged word list keeps every property the game relies on.
#include "content/WordsJson.h"
#include "platform/FileResourceStore.h"
#include "platform/Json.h"
#include "platform/Platform.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Distinct orders of the letters, capped: enough to compare with the number of answers.
unsigned long long Arrangements(std::string letters)
{
    std::sort(letters.begin(), letters.end());
    unsigned long long count = 0;
    do {
        if (++count > 1000)
            break;
    } while (std::next_permutation(letters.begin(), letters.end()));
    return count;
}

TEST(WordList, PackagedListKeepsTheCatalogueProperties)
{
    platform::FileResourceStore store({ std::filesystem::path(LETTERLOOM_ASSETS_DIR) });
    auto text = store.GetText(WordsJson::ResourcePath);
    ASSERT_TRUE(text) << "no " << WordsJson::ResourcePath << " under " << LETTERLOOM_ASSETS_DIR;
    auto doc = json::Document::Parse(*text);
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    json::Value words = doc.Root()["words"];
    ASSERT_TRUE(words.IsArray());
    ASSERT_GT(words.Size(), 0u);

    for (std::size_t i = 0; i < words.Size(); ++i) {
        json::Value record = words[i];
        SCOPED_TRACE("record at index " + std::to_string(i));
        ASSERT_TRUE(record.IsObject());
        // Level L is the record at position L-1, and its progress is stored under L.
        EXPECT_EQ(record["id"].AsInt(), static_cast<std::int64_t>(i + 1));

        json::Value options = record["correct_options"];
        json::Value meanings = record["meanings"];
        ASSERT_TRUE(options.IsArray());
        ASSERT_TRUE(meanings.IsArray());
        ASSERT_GT(options.Size(), 0u);
        EXPECT_EQ(meanings.Size(), options.Size()); // Meaning i belongs to answer i.

        std::string letters(options[0].AsString().value_or(""));
        ASSERT_FALSE(letters.empty());
        std::string sortedLetters = letters;
        std::sort(sortedLetters.begin(), sortedLetters.end());
        std::set<std::string> answers;
        for (std::size_t j = 0; j < options.Size(); ++j) {
            auto answer = options[j].AsString();
            ASSERT_TRUE(answer) << "answer " << j << " is no text";
            std::string word(*answer);
            EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                << '"' << word << "\" is not plain lower case";
            std::string sortedWord = word;
            std::sort(sortedWord.begin(), sortedWord.end());
            EXPECT_EQ(sortedWord, sortedLetters)
                << '"' << word << "\" is not spelled from \"" << letters << '"';
            EXPECT_TRUE(answers.insert(word).second) << '"' << word << "\" is repeated";

            auto meaning = meanings[j].AsString();
            ASSERT_TRUE(meaning) << "meaning " << j << " is no text";
            EXPECT_FALSE(meaning->empty()) << "no meaning for \"" << word << '"';
            EXPECT_EQ(meaning->find('\n'), std::string_view::npos)
                << "meaning of \"" << word << "\" is not one line";
        }
        // The board never shows the letters in an order that spells an answer, so one must be left.
        EXPECT_GT(Arrangements(letters), answers.size())
            << "every arrangement of \"" << letters << "\" is an answer";
    }

    // The catalogue reads every record (none is skipped as damaged).
    platform::Services saved = platform::Current();
    platform::Services services = saved;
    services.resources = &store;
    platform::Install(services);
    EXPECT_EQ(WordsJson::GetWords().size(), words.Size());
    platform::Install(saved);
}

} // namespace
