// ResourceStore.h — packaged read-only resources (texts, pictures, sounds) by path.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A resource's bytes from its start, a piece at a time; for texts too big to keep whole in memory.
class TextReader {
public:
    virtual ~TextReader() = default;
    // Up to `size` of the next bytes into `into`; 0 at the end, or after a failure (then Failed()).
    virtual std::size_t Read(char* into, std::size_t size) = 0;
    virtual bool Failed() const { return false; }
    // The whole text when the store keeps it anyway (no copy is needed then); none for a file read in
    // pieces.
    virtual std::optional<std::string_view> Whole() const { return std::nullopt; }
};

// A reader over bytes that stay valid for its life.
class KeptTextReader final : public TextReader {
public:
    explicit KeptTextReader(std::string_view t)
        : text(t)
    {
    }
    std::size_t Read(char* into, std::size_t size) override
    {
        const std::size_t n = std::min(size, text.size() - at);
        std::memcpy(into, text.data() + at, n);
        at += n;
        return n;
    }
    std::optional<std::string_view> Whole() const override { return text; }

private:
    std::string_view text;
    std::size_t at = 0;
};

// Paths are relative to the resource root and use "/" ("Words_lists/finding-words.json",
// "screens/GamePlay.json"). A path with "..", a leading "/" or a backslash is refused (none).
// Lookups try the override directories first (--resources DIR), then the packaged assets.
// The bytes of a file are read once and kept: packaged resources never change while the game runs.
class ResourceStore {
public:
    virtual ~ResourceStore() = default;
    // The whole text of a resource; the view stays valid for the life of the store.
    virtual std::optional<std::string_view> GetText(std::string_view path) = 0;
    // The text of a resource read from its start, or none when it is missing. A store may keep small
    // texts and read big ones from their file on every call, so that a long list read now and then
    // does not stay resident; by default it is the text GetText keeps.
    virtual std::unique_ptr<TextReader> OpenText(std::string_view path)
    {
        auto text = GetText(path);
        if (!text)
            return nullptr;
        return std::make_unique<KeptTextReader>(*text);
    }
    // The file system path of a resource, for libraries that load files themselves (pictures, sounds).
    virtual std::optional<std::string> Locate(std::string_view path) = 0;
    // Names of the resources directly inside a folder (merged over all roots), sorted.
    virtual std::vector<std::string> List(std::string_view folder) = 0;
};

} // namespace platform
