/*
 * Keeps the failed names in one set for the whole process, built on first use and shared by all
 * three static calls.
 */
#include "engine/services/LoadFailures.h"

#include <set>

namespace stage {

namespace {
std::set<std::string>& failures() {
    static std::set<std::string> known;
    return known;
}
} // namespace

bool LoadFailures::remember(const std::string& what) { return failures().insert(what).second; }

bool LoadFailures::hasFailed(const std::string& what) { return failures().count(what) != 0; }

void LoadFailures::forgetAll() { failures().clear(); }

} // namespace stage
