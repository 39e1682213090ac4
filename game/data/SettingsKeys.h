#pragma once

/// Every settings-store key the game reads or writes, named once. Absent integer keys read 0, absent
/// switches read their stated default.
namespace SETTINGSKEY {
/// Set once the first-launch record below is written.
inline constexpr const char* IS_ONE_TIME = "IsOneTime";
/// The first launch's local year (years since 1900) and day of the year.
inline constexpr const char* FIRST_HOUR = "FirstHour";
inline constexpr const char* FIRST_DATE = "FirstDate";
/// 1 once the review request was made.
inline constexpr const char* FIRST_MAIL = "FirstMail";
/// The building whose level map is shown: 1 or 2 (0 before the first launch set it up).
inline constexpr const char* CURRENT_BUILDING = "CurrentBuilding";
/// A counter nothing reads, and an old key that a reset removes.
inline constexpr const char* LEVEL = "Level";
inline constexpr const char* LEVELS_COMPLETED = "LevelsCompleted";
/// The two switches, default on.
inline constexpr const char* MUSIC = "music";
inline constexpr const char* SOUND = "sound";
/// The play options, default off: tap-to-place and calm mode (PlayOptions).
inline constexpr const char* ONE_TAP_PLAY = "OneTapPlay";
inline constexpr const char* CALM_MODE = "CalmMode";
} // namespace SETTINGSKEY
