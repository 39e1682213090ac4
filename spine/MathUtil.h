#pragma once

#include <cmath>

namespace spine {

/// Float math helpers in degrees. The trigonometry runs in double and rounds once to float, so results
/// match across platforms' float libm variants.
struct MathUtil {
    static constexpr float Pi = 3.1415926535897932385f;
    static constexpr float DegRad = Pi / 180;
    static constexpr float RadDeg = 180 / Pi;

    static float sinDeg(float deg) { return static_cast<float>(std::sin(static_cast<double>(deg * DegRad))); }
    static float cosDeg(float deg) { return static_cast<float>(std::cos(static_cast<double>(deg * DegRad))); }
    static float sin(float rad) { return static_cast<float>(std::sin(static_cast<double>(rad))); }
    static float cos(float rad) { return static_cast<float>(std::cos(static_cast<double>(rad))); }
    static float atan2(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }
    static float atan2Deg(float y, float x) { return atan2(y, x) * RadDeg; }
    static float sqrt(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }
    static float acos(float v) { return static_cast<float>(std::acos(static_cast<double>(v))); }
    static float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float signum(float v) { return v > 0 ? 1.f : (v < 0 ? -1.f : 0.f); }
    /// Wraps degrees into [-180, 180).
    static float wrap180(float deg) {
        return deg - static_cast<float>(std::ceil(static_cast<double>(deg / 360 - 0.5f))) * 360;
    }
};

} // namespace spine
