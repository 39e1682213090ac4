#pragma once

#include <string>

/// Saved progress over the engine's settings store. Stateless: every function reads or writes the
/// process-wide store at once (the store writes each change to disk itself).
///
/// Keys: "CurrentBuilding" (1 or 2), "Building<b>LevelsCompleted" (highest completed level of building b),
/// "Level" (a counter nothing reads). Absent integer keys read 0.
class PlayerPrefs {
  public:
    /// Levels in each building; completed counts lie in 0 to this.
    static constexpr int LEVELS_PER_BUILDING = 15;

    /// Puts the progress keys in place at launch: Building1LevelsCompleted exists (0 if unset),
    /// "Level" and "CurrentBuilding" become 1 when they read 0. Then flushes.
    static void initialize();
    /// The completed count of the building stored in "CurrentBuilding"; 0 when absent. A stored value
    /// outside 0 to LEVELS_PER_BUILDING is clamped into it (warned once per key and value).
    static int getCompletedLevelsOnCurrentBuilding();
    /// Writes the completed count of the current building only. Callers decide whether it may shrink.
    static void setCompletedLevelsOnCurrentBuilding(int levels);
    /// Resets progress: removes "LevelsCompleted", "Level", Building1LevelsCompleted and
    /// Building2LevelsCompleted. "CurrentBuilding" and the switches stay.
    static void deleteAll();

    /// The building whose level map is shown ("CurrentBuilding"; 0 before `initialize`).
    static int getCurrentBuilding();
    static void setCurrentBuilding(int building);

    /// "Building" + building + "LevelsCompleted".
    static std::string completedKeyForBuilding(int building);
};
