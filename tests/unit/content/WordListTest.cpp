// WordListTest.cpp — the packaged word list keeps every property the game relies on.
#include "game/content/WordsJson.h"
#include "game/core/FileResourceStore.h"
#include "game/core/Json.h"
#include "game/core/Platform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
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

// The words a filter list holds, one a line, without the ones the builder's whitelist lets through.
std::set<std::string> ListedWords(const std::filesystem::path& folder, const char* name)
{
    auto readWords = [](const std::filesystem::path& path) {
        std::set<std::string> words;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#')
                words.insert(line);
        return words;
    };
    std::set<std::string> words = readWords(folder / name);
    for (const std::string& innocent : readWords(folder / "offensive-whitelist.txt"))
        words.erase(innocent);
    return words;
}

TEST(WordList, PackagedListRisesFromEasyToHardAndHoldsNoListedWord)
{
    platform::FileResourceStore store({ std::filesystem::path(LETTERLOOM_ASSETS_DIR) });
    auto text = store.GetText(WordsJson::ResourcePath);
    ASSERT_TRUE(text);
    auto doc = json::Document::Parse(*text);
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    json::Value words = doc.Root()["words"];
    ASSERT_TRUE(words.IsArray());
    // About 2,000 levels: every fair anagram group, topped up with single-answer levels.
    EXPECT_GE(words.Size(), 1900u);
    EXPECT_LE(words.Size(), 2100u);

    const std::filesystem::path data
        = std::filesystem::path(LETTERLOOM_ASSETS_DIR) / "../tools/wordlist/data";
    std::set<std::string> listed = ListedWords(data, "badwords-list.txt");
    std::set<std::string> listedToo = ListedWords(data, "leo-profanity.txt");
    listed.insert(listedToo.begin(), listedToo.end());
    EXPECT_GT(listed.size(), 400u) << "the filter lists are not under " << data;

    std::string previousLetters;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < words.Size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        json::Value options = words[i]["correct_options"];
        json::Value meanings = words[i]["meanings"];
        ASSERT_TRUE(options.IsArray() && options.Size() > 0);
        std::string letters(options[0].AsString().value_or(""));
        // The climb starts on short words; after that lengths interleave by difficulty.
        if (i < 10) {
            EXPECT_EQ(letters.size(), 3u);
        }
        longest = std::max(longest, letters.size());
        std::sort(letters.begin(), letters.end());
        EXPECT_NE(letters, previousLetters) << "two levels in a row with the same letters";
        previousLetters = letters;
        for (std::size_t j = 0; j < options.Size(); ++j) {
            std::string word(options[j].AsString().value_or(""));
            EXPECT_EQ(listed.count(word), 0u) << '"' << word << "\" is in an offensive-word list";
            std::string_view meaning = meanings[j].AsString().value_or("");
            // A short line for the meanings panel, starting as a sentence does.
            EXPECT_LE(meaning.size(), 120u) << "meaning of \"" << word << "\" is long";
            EXPECT_TRUE(!meaning.empty() && !(meaning[0] >= 'a' && meaning[0] <= 'z'))
                << "meaning of \"" << word << "\" does not start as a sentence";
        }
    }
    EXPECT_EQ(longest, 8u);
}

} // namespace
