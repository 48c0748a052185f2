// FileResourceStore.h — packaged resources read from an ordered list of directories.
#pragma once

#include "game/core/ResourceStore.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// Roots are searched in order: the --resources override directories first, then the packaged assets
// (LETTERLOOM_ASSETS_DIR in a build from source). Texts are read once and kept for the life of the
// store; a missing file gives none and logs nothing (callers know what it was for). OpenText keeps a
// text too, up to keepLimit bytes; a bigger one is read from its file in pieces on every call and never
// kept, so a long word list costs memory only while it is read. Main thread only.
class FileResourceStore final : public ResourceStore {
public:
    static constexpr std::size_t DefaultKeepLimit = 4u << 20;

    explicit FileResourceStore(
        std::vector<std::filesystem::path> roots, std::size_t keepLimit = DefaultKeepLimit);

    std::optional<std::string_view> GetText(std::string_view path) override;
    std::unique_ptr<TextReader> OpenText(std::string_view path) override;
    std::optional<std::string> Locate(std::string_view path) override;
    std::vector<std::string> List(std::string_view folder) override;

    // False (and one log line) for a path that could leave the roots: "..", a leading "/", a
    // backslash or a NUL.
    static bool IsSafePath(std::string_view path);

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view> {}(s); }
    };

    std::optional<std::filesystem::path> Find(std::string_view path) const;

    std::vector<std::filesystem::path> roots;
    std::size_t keepLimit;
    // Node-based: a text's bytes never move once read, so the views handed out stay valid.
    std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> texts;
};

} // namespace platform
