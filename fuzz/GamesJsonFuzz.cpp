// GamesJsonFuzz.cpp — the more-games list reader over a fuzzed games.json.
#include "FuzzSupport.h"
#include "game/core/Platform.h"
#include "game/menus/GamesJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::CheckLogLines();
    static fuzz::MemoryResourceStore store;
    store.texts[GamesJson::ResourcePath] = std::string(fuzz::AsText(data, size));
    platform::Services services;
    services.resources = &store;
    platform::Install(services);

    GamesJson list = GamesJson::GetGames();
    // What the list lets through is safe to show and to open.
    for (const Game& game : list.games) {
        FUZZ_CHECK(GamesJson::IsPlainWebLink(game.gameUrl));
        FUZZ_CHECK(game.gameIcon.empty() || GamesJson::IsSafeIconName(game.gameIcon));
        FUZZ_CHECK(
            game.gameIcon.find('/') == std::string::npos && game.gameIcon.find("..") == std::string::npos);
    }
    platform::Install({});
    return 0;
}
