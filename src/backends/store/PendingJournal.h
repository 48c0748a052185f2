// PendingJournal.h — the changes a game could not save before it ended, kept in a file beside the store.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One set (an integer or a text) or, without a value, one delete, as the store queues it.
struct PendingChange {
    std::string key;
    std::optional<std::variant<int, std::string>> value;
};

// The file holds the changes in the order they were made, each with the length of its key and value, and
// ends with their count and a checksum of everything before it, so a file cut short or changed by hand is
// recognised as damaged instead of being half applied:
//
//     letterloom-pending 1\n
//     t <key bytes> <value bytes>\n<key><value>\n      a text
//     i <key bytes> <value bytes>\n<key><decimal>\n    an integer
//     d <key bytes> 0\n<key>\n                        a delete
//     end <count> <FNV-1a 64 of the bytes above, 16 hex digits>\n
struct PendingJournal {
    enum class Found {
        None, // No file: nothing was left waiting.
        Read, // `changes` holds what the file keeps.
        Damaged, // Not a journal in this shape (cut short, edited, not a file): `why` says how.
        Unreadable, // It cannot be read now (permissions, a disk error): `why` says so; left where it is.
    };

    // Replaces `journal` as one step: a temporary file beside it is written, synced and renamed over it,
    // and the directory is synced, so a crash leaves either the old journal or the new one, never a part.
    static bool Write(
        const std::filesystem::path& journal, const std::vector<PendingChange>& changes, std::string& error);
    // Never blocks (a FIFO in its place is damaged, not waited on) and reads at most kMaxBytes.
    static Found Read(
        const std::filesystem::path& journal, std::vector<PendingChange>& changes, std::string& why);
    // Removes the journal once what it kept is committed, and syncs the directory so it stays removed.
    static bool Remove(const std::filesystem::path& journal, std::string& error);

    static constexpr std::size_t kMaxBytes = 64u << 20;
};

// Syncs a directory itself, so that a file created, renamed or removed in it stays so after a power cut;
// false when the directory cannot be opened or synced. Shared with the store, which syncs its folder.
bool SyncDirectory(const std::filesystem::path& dir);

} // namespace platform
