// ResourceStore.h — packaged read-only resources (texts, pictures, sounds) by path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Paths are relative to the resource root and use "/" ("Words_lists/finding-words.json",
// "screens/GamePlay.json"). A path with "..", a leading "/" or a backslash is refused (none).
// Lookups try the override directories first (--resources DIR), then the packaged assets.
// The bytes of a file are read once and kept: packaged resources never change while the game runs.
class ResourceStore {
public:
    virtual ~ResourceStore() = default;
    // The whole text of a resource; the view stays valid for the life of the store.
    virtual std::optional<std::string_view> GetText(std::string_view path) = 0;
    // The file system path of a resource, for libraries that load files themselves (pictures, sounds).
    virtual std::optional<std::string> Locate(std::string_view path) = 0;
    // Names of the resources directly inside a folder (merged over all roots), sorted.
    virtual std::vector<std::string> List(std::string_view folder) = 0;
};

} // namespace platform
