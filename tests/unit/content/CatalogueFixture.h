// CatalogueFixture.h — installs a resource store over a temporary folder holding a test word list.
#pragma once

#include "game/content/GlobalData.h"
#include "game/content/WordsJson.h"
#include "game/core/FileResourceStore.h"
#include "game/core/Log.h"
#include "game/core/Platform.h"
#include "game/core/Random.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() / ("ll-catalogue-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Words_lists");
        saved = platform::Current();
        WordsJson::showedId.clear();
        WordsJson::previousId = -1;
        WordsJson::ForgetReportedRecords();
        PlayStats::TotalWordPuzzles = 0;
        platform::SeedSource::UseFixedSeed(12345);
        platform::ResetSharedRandom();
        sink = platform::Log::AddSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override
    {
        platform::Log::RemoveSink(sink);
        platform::Install(saved);
        platform::SeedSource::UseClock();
        WordsJson::showedId.clear();
        WordsJson::previousId = -1;
        std::filesystem::remove_all(root);
    }

    // Writes the list and installs a fresh store over it (the store keeps bytes once read).
    void UseList(const std::string& text)
    {
        std::ofstream(root / "Words_lists/finding-words.json", std::ios::binary) << text;
        UseStore();
    }
    void UseStore()
    {
        store = std::make_unique<platform::FileResourceStore>(std::vector<std::filesystem::path> { root });
        platform::Services services = saved;
        services.resources = store.get();
        platform::Install(services);
    }

    // A list of records with these ids, each with two answers that spell the id in letters ("wb" and
    // "bw" for 1) and a meaning for each.
    static std::string ListWithIds(const std::vector<int>& ids)
    {
        std::string text = "{\"words\":[";
        for (std::size_t i = 0; i < ids.size(); ++i) {
            std::string n = std::to_string(ids[i]);
            std::string letters;
            for (char c : n)
                letters += c == '-' ? 'z' : static_cast<char>('a' + (c - '0'));
            // Appended piece by piece: g++ 12 warns (falsely) on one long chain of string additions.
            if (i)
                text += ',';
            text.append("{\"id\":").append(n).append(",\"correct_options\":[\"w").append(letters);
            text.append("\",\"").append(letters).append("w\"],\"meanings\":[\"m").append(n);
            text.append("\",\"n").append(n).append("\"]}");
        }
        return text + "]}";
    }

    std::filesystem::path root;
    platform::Services saved;
    std::unique_ptr<platform::FileResourceStore> store;
    std::vector<std::string> logged;
    int sink = 0;
};
