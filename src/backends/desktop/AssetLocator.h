// AssetLocator.h — finds packaged files (fonts, pictures, sounds) for the SDL libraries that open files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// With roots given, looks in them in order (tests and tools); without, asks the installed resource
// store at each lookup, and falls back to the packaged assets folder when no store is installed.
// Paths are relative and use "/"; one with "..", a leading "/" or a backslash is never found.
class AssetLocator {
public:
    AssetLocator() = default;
    explicit AssetLocator(std::vector<std::string> roots);

    std::optional<std::string> Locate(std::string_view path) const;
    // The whole file, or none when it is missing or unreadable.
    std::optional<std::string> Read(std::string_view path) const;

    static bool IsSafePath(std::string_view path);

private:
    std::vector<std::string> roots;
};

} // namespace desktop
