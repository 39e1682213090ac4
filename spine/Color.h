#pragma once

#include <string_view>

namespace spine {

/// An RGBA colour with float channels in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    void set(float r_, float g_, float b_, float a_) {
        r = r_, g = g_, b = b_, a = a_;
        clamp();
    }
    /// Clamps every channel into 0..1 (done after each blend step).
    void clamp();

    /// Parses "RRGGBBAA" (or "RRGGBB", alpha then stays 1). Returns false and leaves `out` alone for anything
    /// else.
    static bool parseHex(std::string_view hex, Color& out);

    constexpr bool operator==(const Color&) const = default;
};

} // namespace spine
