// Input.h — reading the builder's input files, where a missing file stops the build with its name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wordlist {

// The whole file, or none after one line on stderr naming the file.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// The file's lines without their line ends; none when the file cannot be read.
std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& path);

// Lines of a hand-kept table: '#' starts a comment, blank lines are skipped, ends are trimmed.
std::optional<std::vector<std::string>> ReadTableLines(const std::filesystem::path& path);

// Reports a fault in the inputs on stderr ("wordlist: ..."); the caller then stops.
void Fail(const std::string& message);

} // namespace wordlist
