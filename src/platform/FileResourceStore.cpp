// FileResourceStore.cpp — resource lookup over the root directories, with the texts kept once read.
#include "platform/FileResourceStore.h"

#include "platform/Log.h"

#include <fstream>
#include <set>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

// Serves files by relative path from an ordered list of root folders. GetText, Locate and List
// first put the path through IsSafePath; the first two then take the first root that has the file,
// while List merges the names from all roots. Only GetText keeps what it reads, so a later request
// for the same text does not touch the disk.
FileResourceStore::FileResourceStore(std::vector<fs::path> r)
    : roots(std::move(r))
{
}

bool FileResourceStore::IsSafePath(std::string_view path)
{
    // Two dots are refused anywhere, even inside a name such as "a..b".
    bool safe = path.find("..") == std::string_view::npos && !path.starts_with('/')
        && path.find('\\') == std::string_view::npos && path.find('\0') == std::string_view::npos;
    if (!safe)
        Log::Warn("Resources: refused the path \"" + EscapeControl(path)
            + "\" (it must stay inside the resource folders); nothing is read");
    return safe;
}

std::optional<fs::path> FileResourceStore::Find(std::string_view path) const
{
    for (const auto& root : roots) {
        fs::path candidate = root / fs::path(path);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string_view> FileResourceStore::GetText(std::string_view path)
{
    // Looked up before the path check, since only paths that passed it are ever stored.
    if (auto cached = texts.find(path); cached != texts.end())
        return std::string_view(cached->second);
    if (!IsSafePath(path))
        return std::nullopt;
    auto file = Find(path);
    if (!file)
        return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::string bytes;
    char chunk[16384];
    // The last read usually comes up short and fails, yet still delivers bytes, hence the gcount
    // test. A file of 20000 bytes gives 16384, then 3616, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad() || !in.eof()) {
        Log::Warn("Resources: could not read " + file->string() + "; it is treated as missing");
        return std::nullopt;
    }
    auto [entry, inserted] = texts.emplace(std::string(path), std::move(bytes));
    // The view points into the stored string, not the local buffer.
    return std::string_view(entry->second);
}

std::optional<std::string> FileResourceStore::Locate(std::string_view path)
{
    if (!IsSafePath(path))
        return std::nullopt;
    if (auto file = Find(path))
        return file->string();
    return std::nullopt;
}

std::vector<std::string> FileResourceStore::List(std::string_view folder)
{
    if (!IsSafePath(folder))
        return {};
    // The set sorts the names and lists a file found under two roots once.
    std::set<std::string> names;
    for (const auto& root : roots) {
        std::error_code ec;
        fs::directory_iterator it(root / fs::path(folder), ec);
        // A root without this folder is skipped, and the others still count.
        if (ec)
            continue;
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec)
                break;
            std::error_code typeError;
            if (it->is_regular_file(typeError))
                names.insert(it->path().filename().string());
        }
    }
    return { names.begin(), names.end() };
}

} // namespace platform
