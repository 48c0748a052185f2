// GamesJson.cpp — reading the more-games list, leaving out what cannot be read.
#include "game/menus/GamesJson.h"

#include "game/core/Json.h"
#include "game/core/Log.h"
#include "game/core/Platform.h"
#include "game/core/ResourceStore.h"
#include "game/core/WebLink.h"

#include <optional>

namespace {

using platform::Log;

// A text member: the text, empty when the key is missing (if allowed), or none for a wrong type.
std::optional<std::string> TextMember(json::Value entry, std::string_view key, bool required)
{
    json::Value v = entry[key];
    // An absent key is settled before the type check, so a missing optional text becomes empty,
    // while a present key of the wrong type returns none and costs the whole entry.
    if (v.IsMissing())
        return required ? std::nullopt : std::optional<std::string>(std::string());
    auto text = v.AsString();
    if (!text)
        return std::nullopt;
    return std::string(*text);
}

// The index counts from zero, so the first entry is logged as "entry 0 of Games/games.json".
std::string Where(std::string_view source, std::size_t index)
{
    return "Games: entry " + std::to_string(index) + " of " + std::string(source);
}

} // namespace

bool GamesJson::IsSafeIconName(std::string_view name)
{
    // The search for ".." also catches the name ".." itself; a single dot needs its own test.
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos)
        return false;
    // Read as unsigned, bytes from 0x80 up, as in UTF-8 names, pass; as negative signed chars they
    // would fall below 0x20 and be refused.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool GamesJson::IsPlainWebLink(std::string_view url) { return platform::IsWebLink(url); }

GamesJson GamesJson::Parse(std::string_view text, std::string_view source)
{
    GamesJson result;
    const std::string name(source);
    json::Document doc = json::Document::Parse(text);
    if (!doc.Ok()) {
        Log::Warn("Games: " + name + " is damaged (" + doc.Error() + "); the more-games list is empty");
        return result;
    }
    json::Value list = doc.Root()["games"];
    if (!list.IsArray()) {
        Log::Warn("Games: " + name + " has no \"games\" list; the more-games list is empty");
        return result;
    }
    // Here i is the place in the document, not in result.games, so log lines stay right after an
    // entry is skipped.
    for (std::size_t i = 0; i < list.Size(); ++i) {
        json::Value entry = list[i];
        if (!entry.IsObject()) {
            Log::Warn(Where(source, i) + " is not an object; it is left out");
            continue;
        }
        auto gameName = TextMember(entry, "gameName", true);
        auto gameUrl = TextMember(entry, "gameUrl", true);
        auto gameTag = TextMember(entry, "gameTag", false);
        auto gameIcon = TextMember(entry, "gameIcon", false);
        // This tests presence and type, not content, so an empty tag passes. It must come before
        // the dereferences below.
        if (!gameName || !gameUrl || !gameTag || !gameIcon) {
            Log::Warn(Where(source, i)
                + " needs the texts \"gameName\" and \"gameUrl\" (and texts for \"gameTag\" and \"gameIcon\" "
                  "if "
                  "given); it is left out");
            continue;
        }
        if (!IsPlainWebLink(*gameUrl)) {
            Log::Warn(Where(source, i) + " has a link that is not a plain http(s) address ("
                + platform::EscapeControl(*gameUrl) + "); it is left out");
            continue;
        }
        // Emptiness is tested first because IsSafeIconName refuses an empty name, and an entry
        // without a picture deserves no warning.
        if (!gameIcon->empty() && !IsSafeIconName(*gameIcon)) {
            Log::Warn(Where(source, i) + " names an icon outside " + IconFolder + " ("
                + platform::EscapeControl(*gameIcon) + "); it shows without a picture");
            gameIcon->clear();
        }
        // The order must match the fields of Game; all four are strings, so a swap would still
        // compile.
        result.games.push_back(
            { std::move(*gameIcon), std::move(*gameName), std::move(*gameTag), std::move(*gameUrl) });
    }
    return result;
}

GamesJson GamesJson::GetGames()
{
    platform::ResourceStore* store = platform::Current().resources;
    // No resource store and no such resource both end in the warning below.
    auto text = store ? store->GetText(ResourcePath) : std::nullopt;
    if (!text) {
        Log::Warn(std::string("Games: ") + ResourcePath + " is missing; the more-games list is empty");
        return {};
    }
    return Parse(*text, ResourcePath);
}
