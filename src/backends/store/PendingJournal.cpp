// PendingJournal.cpp — writing the journal in one step and reading it back strictly.
#include "backends/store/PendingJournal.h"

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

    // Stores a list of pending changes as one checksummed text and reads it back all or nothing.
    // Write encodes the list into a temporary file beside the journal, syncs it, renames it over
    // the journal and syncs the folder, in that order. Read checks the file's kind and size, loads
    // it and hands the bytes to Parse, which accepts just what Encode lays out. Remove deletes the
    // journal and makes the deletion last.
    constexpr std::string_view kHeader = "letterloom-pending 1\n";

    // The 64-bit FNV-1a hash, which detects accidental damage. Changing either constant would make
    // existing journals fail to parse.
    std::uint64_t Fnv1a(std::string_view bytes)
    {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 0x100000001b3ull;
        }
        return hash;
    }

    // Fixed width, zeros included, since Parse compares the trailer as text: 255 gives
    // "00000000000000ff".
    std::string Hex(std::uint64_t value)
    {
        char text[17];
        std::snprintf(text, sizeof text, "%016" PRIx64, value);
        return text;
    }

    // A bare file name has an empty parent path, which cannot be opened, so the current folder is
    // named instead.
    bool SyncDirectoryOf(const fs::path& file)
    {
        return SyncDirectory(file.has_parent_path() ? file.parent_path() : fs::path("."));
    }

    // Sizes come before the bytes, so keys and values may hold spaces or newlines without
    // escaping. Setting "a" to 5 gives "i 1 1", a newline, "a5" and a newline. The hash covers the
    // header and the changes, not the trailer.
    std::string Encode(const std::vector<PendingChange>& changes)
    {
        std::string body(kHeader);
        for (const auto& change : changes) {
            std::string value;
            char tag = 'd';
            if (change.value) {
                if (const int* number = std::get_if<int>(&*change.value)) {
                    tag = 'i';
                    value = std::to_string(*number);
                } else {
                    tag = 't';
                    value = std::get<std::string>(*change.value);
                }
            }
            body += tag;
            body += ' ' + std::to_string(change.key.size()) + ' ' + std::to_string(value.size()) + '\n';
            body += change.key;
            body += value;
            body += '\n';
        }
        return body + "end " + std::to_string(changes.size()) + ' ' + Hex(Fnv1a(body)) + '\n';
    }

    // Reads a decimal size that ends at `end`; no sign, no leading spaces.
    bool ParseSize(std::string_view text, std::size_t& at, char end, std::size_t& number)
    {
        const char* first = text.data() + at;
        const char* last = text.data() + text.size();
        if (first == last || *first == '-')
            return false;
        auto [ptr, ec] = std::from_chars(first, last, number);
        if (ec != std::errc() || ptr == first || ptr == last || *ptr != end)
            return false;
        // Moves past the end character, and only on success.
        at = static_cast<std::size_t>(ptr - text.data()) + 1;
        return true;
    }

    bool Parse(std::string_view text, std::vector<PendingChange>& changes, std::string& why)
    {
        if (!text.starts_with(kHeader)) {
            why = "it does not start as a journal of pending changes";
            return false;
        }
        std::size_t at = kHeader.size();
        std::vector<PendingChange> read;
        // No change tag is 'e', so that letter marks the start of the "end" trailer.
        while (at < text.size() && text[at] != 'e') {
            const char tag = text[at];
            std::size_t keySize = 0, valueSize = 0;
            if ((tag != 't' && tag != 'i' && tag != 'd') || at + 1 >= text.size() || text[at + 1] != ' ') {
                why = "change " + std::to_string(read.size() + 1) + " is not a set or a delete";
                return false;
            }
            at += 2;
            // Sizes are compared with what is left by subtraction, so a huge one cannot wrap
            // around; the key's check must come first for the value's subtraction to hold. With 10
            // bytes left and a key of 4, the value can have at most 5, as its newline must fit
            // too.
            if (!ParseSize(text, at, ' ', keySize) || !ParseSize(text, at, '\n', valueSize)
                || keySize > text.size() - at || valueSize > text.size() - at - keySize
                || at + keySize + valueSize >= text.size() || text[at + keySize + valueSize] != '\n'
                || (tag == 'd' && valueSize != 0)) {
                why = "change " + std::to_string(read.size() + 1) + " is cut short or malformed";
                return false;
            }
            PendingChange change { std::string(text.substr(at, keySize)), std::nullopt };
            std::string_view value = text.substr(at + keySize, valueSize);
            if (tag == 't')
                change.value.emplace(std::in_place_index<1>, value);
            else if (tag == 'i') {
                int number = 0;
                const char* end = value.data() + value.size();
                auto [ptr, ec] = std::from_chars(value.data(), end, number);
                if (value.empty() || ec != std::errc() || ptr != end) {
                    why = "change " + std::to_string(read.size() + 1) + " has no integer value";
                    return false;
                }
                change.value.emplace(std::in_place_index<0>, number);
            }
            read.push_back(std::move(change));
            at += keySize + valueSize + 1;
        }
        const std::string_view body = text.substr(0, at);
        // Rebuilt from what was read and compared with the whole rest of the text, so a wrong
        // count, a changed byte or extra bytes at the end all fail.
        const std::string trailer = "end " + std::to_string(read.size()) + ' ' + Hex(Fnv1a(body)) + '\n';
        if (text.substr(at) != trailer) {
            why = text.substr(at).starts_with("end ") ? "its checksum or count does not match"
                                                      : "it is cut short";
            return false;
        }
        // The caller's list is touched only here, once everything has matched.
        changes = std::move(read);
        return true;
    }
}

// A rename or a delete is sure to survive a power loss only when the folder holding the name is
// synced too.
bool SyncDirectory(const fs::path& dir)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool PendingJournal::Write(
    const fs::path& journal, const std::vector<PendingChange>& changes, std::string& error)
{
    const std::string bytes = Encode(changes);
    // In the same folder, so the rename stays on one filesystem and replaces the journal in a
    // single step.
    const fs::path temporary = journal.string() + ".tmp";
    // Truncating clears what an interrupted write left behind; a symbolic link under this name is
    // refused.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot create " + temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    int failed = 0;
    while (written < bytes.size() && failed == 0) {
        // A write may take only part of the bytes, so the next one goes on from there; an
        // interrupted call is repeated.
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0)
            written += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            failed = errno;
    }
    // The contents must be on disk before the rename, or a power loss could leave the journal's
    // name on a partial file.
    if (failed == 0 && ::fsync(fd) != 0)
        failed = errno;
    // Closes after a failure too, but keeps the first error as the one to report.
    if (::close(fd) != 0 && failed == 0)
        failed = errno;
    if (failed == 0 && ::rename(temporary.c_str(), journal.c_str()) != 0)
        failed = errno;
    if (failed != 0) {
        ::unlink(temporary.c_str());
        error = "cannot write " + journal.string() + ": " + std::strerror(failed);
        return false;
    }
    // The new journal is already in place here, so failure means only that the rename may not
    // outlast a power loss.
    if (!SyncDirectoryOf(journal)) {
        error = "cannot sync the folder of " + journal.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

PendingJournal::Found PendingJournal::Read(
    const fs::path& journal, std::vector<PendingChange>& changes, std::string& why)
{
    // Every result but Found::Read leaves the list empty.
    changes.clear();
    struct stat info;
    if (::lstat(journal.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return Found::None;
        why = std::strerror(errno);
        return Found::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
        return Found::Damaged;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxBytes) {
        why = "it is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return Found::Damaged;
    }
    // The file may have been swapped since lstat: a link then fails with ELOOP and counts as
    // damage, and O_NONBLOCK keeps a pipe from stalling the open.
    int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return errno == ELOOP ? Found::Damaged : Found::Unreadable;
    }
    std::string bytes;
    char buffer[65536];
    int failed = 0;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
            // Checked again because the file can grow after lstat gave its size.
            if (bytes.size() > kMaxBytes) {
                ::close(fd);
                why = "it is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
                return Found::Damaged;
            }
        } else if (n == 0)
            break;
        else if (errno != EINTR) {
            failed = errno;
            break;
        }
    }
    ::close(fd);
    if (failed != 0) {
        why = std::strerror(failed);
        return Found::Unreadable;
    }
    return Parse(bytes, changes, why) ? Found::Read : Found::Damaged;
}

bool PendingJournal::Remove(const fs::path& journal, std::string& error)
{
    ::unlink((journal.string() + ".tmp").c_str());
    // A journal that is already gone counts as removed, so calling this twice is fine.
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) {
        error = "cannot remove " + journal.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!SyncDirectoryOf(journal)) {
        error = "cannot sync the folder of " + journal.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace platform
