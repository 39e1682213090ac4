#pragma once

#include <ctime>
#include <functional>

/// The local calendar time the game reads (first-launch record, review reminder). One seam, so tests
/// can set the date.
class LocalClock {
  public:
    using Source = std::function<std::tm()>;
    /// Local broken-down time now; zeroes if the C library cannot convert.
    static std::tm now();
    /// Replaces the system clock; an empty source restores it.
    static void set(Source source);
};
