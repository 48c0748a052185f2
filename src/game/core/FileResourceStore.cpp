// FileResourceStore.cpp — resource lookup over the root directories, with the texts kept once read.
#include "game/core/FileResourceStore.h"

#include "game/core/Log.h"

#include <fstream>
#include <set>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

    // A file read in pieces, straight from the disk; nothing of it is kept once read.
    class FileTextReader final : public TextReader {
    public:
        // A file that will not open still yields a reader: Failed is true at once and Read gives
        // 0.
        explicit FileTextReader(const fs::path& path)
            : file(path)
            , in(path, std::ios::binary)
        {
            if (!in.is_open())
                Fail();
        }
        // Returns 0 both at the end and after a failure; Failed tells the two apart.
        std::size_t Read(char* into, std::size_t size) override
        {
            if (failed || ended)
                return 0;
            in.read(into, static_cast<std::streamsize>(size));
            const auto n = static_cast<std::size_t>(in.gcount());
            // A short count is normal at the end of the file. Ten bytes read four at a time give
            // 4, 4, 2, then 0. Short without end of file is an error, and that piece is dropped.
            if (in.bad() || (n < size && !in.eof())) {
                Fail();
                return 0;
            }
            ended = n < size;
            return n;
        }
        bool Failed() const override { return failed; }

    private:
        void Fail()
        {
            failed = true;
            Log::Warn("Resources: could not read " + file.string() + "; it is treated as missing");
        }

        fs::path file;
        std::ifstream in;
        bool failed = false;
        bool ended = false;
    };

} // namespace

FileResourceStore::FileResourceStore(std::vector<fs::path> r, std::size_t limit)
    : roots(std::move(r))
    , keepLimit(limit)
{
}

bool FileResourceStore::IsSafePath(std::string_view path)
{
    // The dots are matched anywhere in the text, so a harmless name like a..b is refused too.
    bool safe = path.find("..") == std::string_view::npos && !path.starts_with('/')
        && path.find('\\') == std::string_view::npos && path.find('\0') == std::string_view::npos;
    if (!safe)
        Log::Warn("Resources: refused the path \"" + EscapeControl(path)
            + "\" (it must stay inside the resource folders); nothing is read");
    return safe;
}

// The first root holding a regular file wins, so an earlier root overrides later ones. A folder of
// that name is passed over, and with the error code a path that cannot be examined counts as not
// found instead of throwing.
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
    // Looked up before the path check: a path becomes a key only after passing it.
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
    // The last, partly filled read reports failure but still has bytes, hence the gcount test. A
    // file of 20000 bytes arrives as 16384, then 3616, then nothing.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad() || !in.eof()) {
        Log::Warn("Resources: could not read " + file->string() + "; it is treated as missing");
        return std::nullopt;
    }
    // Only a complete read is stored, so a missing or unreadable file is looked for again on the
    // next call.
    auto [entry, inserted] = texts.emplace(std::string(path), std::move(bytes));
    return std::string_view(entry->second);
}

std::unique_ptr<TextReader> FileResourceStore::OpenText(std::string_view path)
{
    // A text GetText has already kept is served from memory even when it is above keepLimit,
    // because GetText applies no limit.
    if (auto cached = texts.find(path); cached != texts.end())
        return std::make_unique<KeptTextReader>(cached->second);
    if (!IsSafePath(path))
        return nullptr;
    auto file = Find(path);
    if (!file)
        return nullptr;
    std::error_code ec;
    const auto size = fs::file_size(*file, ec);
    // When the size cannot be told, GetText makes the attempt and reports any read failure. A file
    // of exactly keepLimit bytes is still kept.
    if (ec || size <= keepLimit) {
        auto text = GetText(path);
        return text ? std::make_unique<KeptTextReader>(*text) : nullptr;
    }
    return std::make_unique<FileTextReader>(*file);
}

// Asks the disk each time and ignores the kept texts.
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
    // The set sorts the names and merges duplicates, so a file present in two roots is listed
    // once.
    std::set<std::string> names;
    for (const auto& root : roots) {
        std::error_code ec;
        fs::directory_iterator it(root / fs::path(folder), ec);
        // A root without this folder is skipped; the others still count.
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
