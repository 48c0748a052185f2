// PrefKeys.h — the names of everything the game keeps in the preference store.
#pragma once

#include <string>
#include <string_view>

namespace prefs {

inline constexpr std::string_view Sound = "Sound"; // 1 on, 0 off; a sound plays only when it is 1.
inline constexpr std::string_view NextLevel = "NextLevel"; // The highest level the player may open.
inline constexpr std::string_view PlayCount = "PlayCount"; // Continues from a won level (rating prompt).
inline constexpr std::string_view PauseResume = "PauseResume"; // 1 running, 0 paused.
inline constexpr std::string_view LevelsPlayedSinceAd = "LevelsPlayedSinceAd";
inline constexpr std::string_view PuzzlesPlayedSinceAd = "PuzzlesPlayedSinceAd";
inline constexpr std::string_view HintsShowedSinceAd = "HintsShowedSinceAd";
inline constexpr std::string_view HighScore = "HighScore";
// Followed by the level number in decimal: the level record ("2/5|ant_tan", or empty after a replay).
inline constexpr std::string_view LevelDetPrefix = "LevelDet-";

// Followed by the level number in decimal: the level's best result, an integer percentage (100), kept
// beside the record once a won level is played again, since the replay rewrites the record from nothing.
inline constexpr std::string_view LevelBestPrefix = "LevelBest-";

// "LevelDet-7" for level 7.
inline std::string LevelDetKey(int level)
{
    std::string key(LevelDetPrefix);
    key += std::to_string(level);
    return key;
}

// "LevelBest-7" for level 7.
inline std::string LevelBestKey(int level)
{
    std::string key(LevelBestPrefix);
    key += std::to_string(level);
    return key;
}

} // namespace prefs
