#pragma once

#include <cmath>

namespace spine {

/// Float math helpers in degrees. Single precision throughout: the reference poses were computed with the
/// float functions, and the double ones cost twice the time (plus a rounding-mode save per call in glibc).
struct MathUtil {
    static constexpr float Pi = 3.1415926535897932385f;
    static constexpr float DegRad = Pi / 180;
    static constexpr float RadDeg = 180 / Pi;

    static float sinDeg(float deg) { return std::sin(deg * DegRad); }
    static float cosDeg(float deg) { return std::cos(deg * DegRad); }
    static float sin(float rad) { return std::sin(rad); }
    static float cos(float rad) { return std::cos(rad); }
    static float atan2(float y, float x) { return std::atan2(y, x); }
    static float atan2Deg(float y, float x) { return atan2(y, x) * RadDeg; }
    static float sqrt(float v) { return std::sqrt(v); }
    static float acos(float v) { return std::acos(v); }
    static float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float signum(float v) { return v > 0 ? 1.f : (v < 0 ? -1.f : 0.f); }
    /// Wraps degrees into [-180, 180).
    static float wrap180(float deg) { return deg - std::ceil(deg / 360 - 0.5f) * 360; }
};

} // namespace spine
