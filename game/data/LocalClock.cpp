/*
 * Reads local time from a replaceable function when one is set, otherwise from the system clock.
 */
#include "game/data/LocalClock.h"

#include <utility>

namespace {
// Built on first use, so it is ready however early it is called.
LocalClock::Source& source() {
    static LocalClock::Source s;
    return s;
}
} // namespace

std::tm LocalClock::now() {
    if (source()) return source()();
    const std::time_t t = std::time(nullptr);
    std::tm fields{};
    if (!localtime_r(&t, &fields)) fields = std::tm{};
    return fields;
}

void LocalClock::set(Source s) { source() = std::move(s); }
