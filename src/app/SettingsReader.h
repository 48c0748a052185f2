// SettingsReader.h — reading the settings: packaged defaults, then the data directory, then --settings.
#pragma once

#include "game/core/Settings.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// Applies the keys of one settings document over `settings`. Unknown keys and bad values are logged
// with the source's name and leave the value as it was; a document that does not parse changes
// nothing. Returns false when the text is not a valid settings document.
bool ApplySettings(platform::Settings& settings, std::string_view text, std::string_view source);

// A settings file larger than this is refused whole.
inline constexpr std::size_t MaxSettingsFileBytes = 1024 * 1024;

// Reads a settings file from disk and applies it; a missing file is skipped silently when `optional`.
// Only a regular file up to MaxSettingsFileBytes is read (a device or a FIFO is refused with a line, as
// is an unreadable file); a leading UTF-8 byte-order mark is skipped.
bool ApplySettingsFile(platform::Settings& settings, const std::string& path, bool optional);

} // namespace app
