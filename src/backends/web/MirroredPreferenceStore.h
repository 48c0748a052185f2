// MirroredPreferenceStore.h — the page's preference store: the SQLite store, whose folder the page mirrors
// into IndexedDB, reporting the mirror's problems as its own.
#pragma once

#include "game/core/PreferenceStore.h"

namespace web {

// The SQLite store commits every set into the page's in-memory folder; only the page's write-back to
// IndexedDB makes it last. When that cannot happen (IndexedDB is full, refuses writes, or could not be
// read at the start, so nothing may be written over it), the game must say so as for a full disk: this
// store answers Problem() with the mirror's problem whenever the files themselves have none, and a retry
// asks the page to write back again. Every read and write goes to `files` unchanged.
class MirroredPreferenceStore final : public platform::PreferenceStore {
public:
    using ProblemOf = platform::SaveProblem (*)();
    using Retry = void (*)();

    MirroredPreferenceStore(platform::PreferenceStore& files, ProblemOf mirrorProblem, Retry retryMirror)
        : files(files)
        , mirrorProblem(mirrorProblem)
        , retryMirror(retryMirror)
    {
    }

    bool HasKey(std::string_view key) const override { return files.HasKey(key); }
    std::optional<int> GetInt(std::string_view key) const override { return files.GetInt(key); }
    std::optional<std::string> GetString(std::string_view key) const override { return files.GetString(key); }
    void SetInt(std::string_view key, int value) override { files.SetInt(key, value); }
    void SetString(std::string_view key, std::string_view value) override { files.SetString(key, value); }
    void DeleteKey(std::string_view key) override { files.DeleteKey(key); }
    void Save() override { files.Save(); }
    std::vector<std::string> Keys() const override { return files.Keys(); }

    platform::SaveProblem Problem() const override
    {
        platform::SaveProblem own = files.Problem();
        return own != platform::SaveProblem::None ? own : mirrorProblem();
    }
    bool RetrySaving() override
    {
        const bool committed = files.RetrySaving();
        if (mirrorProblem() != platform::SaveProblem::None)
            retryMirror(); // Answers later: Problem() clears once a write-back lands.
        return committed && Problem() == platform::SaveProblem::None;
    }

private:
    platform::PreferenceStore& files;
    ProblemOf mirrorProblem;
    Retry retryMirror;
};

} // namespace web
