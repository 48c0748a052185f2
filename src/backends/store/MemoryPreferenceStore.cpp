// MemoryPreferenceStore.cpp — the in-memory preference store.
#include "backends/store/MemoryPreferenceStore.h"

namespace platform {

// Keeps each preference in one ordered map, as either an int or a string. A getter asked for the
// other type returns nothing and converts nothing, though HasKey still finds the key. Lookups
// compare the view directly, so a key string is built only when a new entry is added.
bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

std::optional<int> MemoryPreferenceStore::GetInt(std::string_view key) const
{
    auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<int>(found->second))
        return std::nullopt;
    return std::get<int>(found->second);
}

std::optional<std::string> MemoryPreferenceStore::GetString(std::string_view key) const
{
    auto found = values.find(key);
    if (found == values.end() || !std::holds_alternative<std::string>(found->second))
        return std::nullopt;
    return std::get<std::string>(found->second);
}

// Replaces the type along with the value: after this, GetString finds nothing under a key that
// held text.
void MemoryPreferenceStore::SetInt(std::string_view key, int value)
{
    auto found = values.find(key);
    if (found == values.end())
        values.emplace(std::string(key), value);
    else
        found->second = value;
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value)
{
    auto found = values.find(key);
    if (found == values.end())
        values.emplace(std::string(key), std::string(value));
    else
        found->second = std::string(value);
}

// Deleting a key that is not there does nothing.
void MemoryPreferenceStore::DeleteKey(std::string_view key)
{
    auto found = values.find(key);
    if (found != values.end())
        values.erase(found);
}

} // namespace platform
