#pragma once

#include <string>

namespace stage {

/// What could not be loaded in this run, under names the callers choose ("atlas:<file>", "GameData:Building3"),
/// so that a broken resource is read and reported once instead of each time it is asked for.
///
/// Kept apart from the caches on purpose: a cache that lets go of its entries (on a scene change, say) does
/// not make a broken file worth reading, or reporting, again. Forgotten when the content folder changes
/// (`FileUtils::setResourceRoot`), since the same names then mean other files. Main thread only.
class LoadFailures {
  public:
    /// Remembers `what` as failed. True the first time, when the caller reports it; false after.
    static bool remember(const std::string& what);
    static bool hasFailed(const std::string& what);
    static void forgetAll();
};

} // namespace stage
