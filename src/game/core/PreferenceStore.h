// PreferenceStore.h — key/value storage of 32-bit integers and texts that survives restarts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Why what is set is not reaching the disk at the moment. While it is not None, every value set is still
// read back as set (the store keeps it in memory) but would be lost if the game ended now.
enum class SaveProblem {
    None,
    DiskFull, // No space left for the save file.
    InUse, // Another program holds the save file's write lock.
    CannotWrite, // The save file or its folder cannot be written (read-only, a disk error).
    CannotOpen, // There is no usable save file; nothing set is kept after the game ends.
};

// Every set is committed at once (a crash or kill loses nothing set) while Problem() is None; a set that
// cannot be committed is kept, in order, and committed by a later set, Save() or RetrySaving(). Save()
// additionally forces what was set to stable storage. A value stored with the other type reads as absent for
// this type. Implemented by backends/store/SqlitePreferenceStore (and MemoryPreferenceStore as its fallback).
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::optional<int> GetInt(std::string_view key) const = 0;
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void Save() = 0;
    // Every key, sorted; for the driver's dump.
    virtual std::vector<std::string> Keys() const { return {}; }
    // Whether every set so far is committed; see SaveProblem.
    virtual SaveProblem Problem() const { return SaveProblem::None; }
    // Tries once more, without waiting, to commit what could not be committed. Returns whether nothing
    // is left uncommitted.
    virtual bool RetrySaving() { return Problem() == SaveProblem::None; }

    // The game's reads: 0 or empty text when absent.
    int GetIntOr0(std::string_view key) const { return GetInt(key).value_or(0); }
    std::string GetStringOrEmpty(std::string_view key) const
    {
        return GetString(key).value_or(std::string());
    }
};

} // namespace platform
