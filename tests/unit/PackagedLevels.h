// PackagedLevels.h — finds levels of the packaged word list by what they hold, so tests of the board
// follow the list when the builder reorders it.
#pragma once

#include "game/content/WordsJson.h"
#include "game/core/FileResourceStore.h"
#include "game/core/Json.h"

#include <filesystem>
#include <map>
#include <string>

namespace testworld {

// Word length -> id of the first level of that length in the packaged list; empty if it cannot be read.
inline std::map<std::size_t, int> FirstPackagedLevelOfEachLength()
{
    std::map<std::size_t, int> first;
    platform::FileResourceStore store({ std::filesystem::path(LETTERLOOM_ASSETS_DIR) });
    auto text = store.GetText(WordsJson::ResourcePath);
    if (!text)
        return first;
    auto doc = json::Document::Parse(*text);
    if (!doc.Ok())
        return first;
    json::Value words = doc.Root()["words"];
    for (std::size_t i = 0; i < words.Size(); ++i) {
        std::string word(words[i]["correct_options"][0].AsString().value_or(""));
        first.emplace(word.size(), static_cast<int>(words[i]["id"].AsInt().value_or(0)));
    }
    return first;
}

} // namespace testworld
