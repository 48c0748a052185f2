// AssetLocator.cpp — resource lookup for the desktop backend's file-based libraries.
#include "backends/desktop/AssetLocator.h"

#include "game/core/Platform.h"
#include "game/core/ResourceStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace desktop {

namespace {
    // Turns a relative asset path into an existing file, or into nothing. Read relies on Locate,
    // which applies IsSafePath before consulting a source. This helper searches folders in order,
    // so an earlier root hides the same path in a later one.
    std::optional<std::string> InRoots(const std::vector<std::string>& roots, std::string_view path)
    {
        for (const auto& root : roots) {
            std::filesystem::path candidate = std::filesystem::path(root) / std::string(path);
            std::error_code ec;
            // The error_code overload reports a failed check as false instead of throwing, so the
            // search moves on.
            if (std::filesystem::is_regular_file(candidate, ec))
                return candidate.string();
        }
        return std::nullopt;
    }
}

AssetLocator::AssetLocator(std::vector<std::string> r)
    : roots(std::move(r))
{
}

bool AssetLocator::IsSafePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Whole steps are compared: "a/../b" fails at its second step, while "a..b" passes. With "a/",
    // start reaches 2, the size, and the last step is empty.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view step
            = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (step == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> AssetLocator::Locate(std::string_view path) const
{
    if (!IsSafePath(path))
        return std::nullopt;
    // A miss in the given roots is final; the store is not asked.
    if (!roots.empty())
        return InRoots(roots, path);
    if (auto* store = platform::Current().resources)
        return store->Locate(path);
    return InRoots({ LETTERLOOM_ASSETS_DIR }, path);
}

std::optional<std::string> AssetLocator::Read(std::string_view path) const
{
    auto file = Locate(path);
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    // An empty file sets failbit on bytes, not on in, so it yields an empty string rather than
    // none.
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

} // namespace desktop
