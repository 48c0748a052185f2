// CatalogueWriter.h — the level list as the game's word-list document, written whole or not at all.
#pragma once

#include "LevelPlan.h"

#include <filesystem>
#include <string>
#include <vector>

namespace wordlist {

// The document text: ids 1..N in order, two-space indentation, one array entry a line.
std::string CatalogueText(const std::vector<Level>& levels);

// Writes the text beside the target and renames it into place: a failed build never leaves a partial list.
bool WriteAtomically(const std::filesystem::path& target, const std::string& text);

} // namespace wordlist
