// GamesJson.h — the packaged more-games list ("Games/games.json"): the maker's other games, in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One entry; the JSON keys are the field names.
struct Game {
    std::string gameIcon; // A picture file directly under "Games/" ("threadword.svg"); empty for none.
    std::string gameName;
    std::string gameTag; // A short tag beside the name; empty for none.
    std::string gameUrl; // The store link opened when the entry is tapped (plain http or https).
};

// The document root: {"games": [{"gameIcon": ..., "gameName": ..., "gameTag": ..., "gameUrl": ...}]}.
// A missing or damaged document reads as no games, with one log line. An entry that is not an object,
// lacks a text "gameName" or "gameUrl", has a key of the wrong type, or has a link that is not a plain
// http(s) address is left out with a line naming it; a missing tag or icon reads as empty. An icon name
// with a folder or ".." in it is refused (the entry shows without a picture).
struct GamesJson {
    static constexpr const char* ResourcePath = "Games/games.json";
    static constexpr const char* IconFolder = "Games/";

    std::vector<Game> games; // In display order.

    // Reads the packaged list now.
    static GamesJson GetGames();
    // The same from a document's text; `source` names it in log lines.
    static GamesJson Parse(std::string_view text, std::string_view source = ResourcePath);

    // A bare file name: not empty, no "/" or "\", not "." or "..", no ".." inside, no control characters.
    static bool IsSafeIconName(std::string_view name);
    // The game's one link check (platform::IsWebLink), used as the list is read.
    static bool IsPlainWebLink(std::string_view url);
};
