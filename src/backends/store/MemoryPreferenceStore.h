// MemoryPreferenceStore.h — a preference store that lives only as long as the process.
#pragma once

#include "game/core/PreferenceStore.h"

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace platform {

// The fallback when the store file cannot be opened (nothing set is kept after the game ends), and the
// store that tests use. Behaves like the file store in every read and write; Save() has nothing to do.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    // As the fallback, `problem` says why nothing reaches the disk (the player is told); tests use None.
    explicit MemoryPreferenceStore(SaveProblem problem = SaveProblem::None)
        : saveProblem(problem)
    {
    }
    bool HasKey(std::string_view key) const override;
    std::optional<int> GetInt(std::string_view key) const override;
    std::optional<std::string> GetString(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void Save() override { }
    std::vector<std::string> Keys() const override
    {
        std::vector<std::string> keys;
        for (auto& [k, v] : values)
            keys.push_back(k);
        return keys;
    }
    SaveProblem Problem() const override { return saveProblem; }
    bool RetrySaving() override { return saveProblem == SaveProblem::None; }

private:
    SaveProblem saveProblem;
    std::map<std::string, std::variant<int, std::string>, std::less<>> values;
};

} // namespace platform
