/*
 * Evaluates keyed curves and blends the result onto a current value. setBezier turns each cubic
 * into sampled points at load time, so playback only walks a short polyline. curveTypes_ ties a
 * key to its samples: a value of BezierBase or more is also the index of its first block in
 * beziers_. The blend helpers check for times before the first key, then sample through value1 and
 * mix according to alpha and `blend`.
 */
#include "spine/CurveTimeline.h"

#include <cmath>

namespace spine {

namespace {
// Gives 0 for 0, so a magnitude multiplied by it in scaleBlend becomes 0 instead of taking a side.
float sign(float v) { return v > 0 ? 1.f : v < 0 ? -1.f : 0.f; }
} // namespace

CurveTimeline::CurveTimeline(Kind kind, std::size_t frameCount, std::size_t frameEntries,
                             std::vector<PropertyId> propertyIds)
    : Timeline(kind, frameCount, frameEntries, std::move(propertyIds)), curveTypes_(frameCount, Linear) {}

void CurveTimeline::setBezier(std::size_t frame, std::size_t channel, float t1, float v1, float cx1, float cy1,
                              float cx2, float cy2, float t2, float v2) {
    // A frame index past the last key is ignored without an error.
    if (frame >= curveTypes_.size()) return;
    // Channel 0 claims the next free block, and later channels go right behind it. Finish all
    // channels of one key before starting another, or their blocks overlap. With type 5, channel 1
    // starts at float (5 - 2 + 1) * 18 = 72.
    if (channel == 0 || curveTypes_[frame] < BezierBase)
        curveTypes_[frame] = BezierBase + static_cast<uint32_t>(beziers_.size() / BezierSize);
    const std::size_t start = (curveTypes_[frame] - BezierBase + channel) * BezierSize;
    if (beziers_.size() < start + BezierSize) beziers_.resize(start + BezierSize);

    // Forward differences of the cubic at parameter steps of 0.1.
    const float tmpx = (t1 - cx1 * 2 + cx2) * 0.03f, tmpy = (v1 - cy1 * 2 + cy2) * 0.03f;
    const float dddx = ((cx1 - cx2) * 3 - t1 + t2) * 0.006f, dddy = ((cy1 - cy2) * 3 - v1 + v2) * 0.006f;
    // Third differences of a cubic are constant, so each further point costs additions only. The
    // end points are not stored; bezierAt gets them from the keys.
    float ddx = tmpx * 2 + dddx, ddy = tmpy * 2 + dddy;
    float dx = (cx1 - t1) * 0.3f + tmpx + dddx * 0.166666667f, dy = (cy1 - v1) * 0.3f + tmpy + dddy * 0.166666667f;
    float x = t1 + dx, y = v1 + dy;
    for (std::size_t i = start, n = start + BezierSize; i < n; i += 2) {
        beziers_[i] = x;
        beziers_[i + 1] = y;
        dx += ddx;
        dy += ddy;
        ddx += dddx;
        ddy += dddy;
        x += dx;
        y += dy;
    }
}

void CurveTimeline::setValues(std::size_t frame, float time, const float* values) {
    const std::size_t e = frameEntries();
    float* f = &frames_[frame * e];
    f[0] = time;
    // Value k - 1 sits at offset k behind the time, so with 3 entries key 2 starts at float 6.
    for (std::size_t k = 1; k < e; ++k) f[k] = values[k - 1];
}

float CurveTimeline::bezierAt(std::size_t bezier, float time, float t0, float v0, float t1, float v1) const {
    const float* b = beziers_.data() + bezier * BezierSize;
    // Before the first sample the line starts at the key itself. The strict comparison keeps b[0]
    // - t0 above 0 for any time at or after t0.
    if (b[0] > time) return v0 + (time - t0) / (b[0] - t0) * (b[1] - v0);
    for (std::size_t k = 2; k < BezierSize; k += 2) {
        if (b[k] >= time) {
            const float x = b[k - 2], y = b[k - 1];
            return y + (time - x) / (b[k] - x) * (b[k + 1] - y);
        }
    }
    // Past the last sample the line ends at the next key.
    const float x = b[BezierSize - 2], y = b[BezierSize - 1];
    return y + (time - x) / (t1 - x) * (v1 - y);
}

float CurveTimeline::percent(std::size_t i, float time) const {
    const std::size_t entries = frameEntries();
    // There is no next key to move toward, so the fraction is complete.
    if (i + entries >= frames_.size()) return 1;
    const uint32_t type = curveTypes_[i / entries];
    const float t0 = frames_[i], t1 = frames_[i + entries];
    if (type == Linear) return (time - t0) / (t1 - t0);
    if (type == Stepped) return 0;
    return bezierAt(type - BezierBase, time, t0, 0, t1, 1);
}

float CurveTimeline::beforeFirstKey(float alpha, MixBlend blend, float current, float setup) {
    if (blend == MixBlend::Setup) return setup;
    // With current 4, setup 10 and alpha 0.25 this gives 5.5; alpha 1 lands on setup.
    if (blend == MixBlend::First) return current + (setup - current) * alpha;
    return current;
}

// Keys hold offsets from setup. With setup 30, current 50, value 10 and alpha 0.5, Setup gives 35,
// First and Replace give 45, Add gives 55.
float CurveTimeline::relativeValue(float time, float alpha, MixBlend blend, float current, float setup) const {
    if (time < frames_[0]) return beforeFirstKey(alpha, blend, current, setup);
    const float value = value1(time);
    switch (blend) {
    case MixBlend::Setup:
        return setup + value * alpha;
    case MixBlend::First:
    case MixBlend::Replace:
        return current + (value + setup - current) * alpha;
    case MixBlend::Add:
        return current + value * alpha;
    }
    return current;
}

float CurveTimeline::absoluteValue(float time, float alpha, MixBlend blend, float current, float setup) const {
    if (time < frames_[0]) return beforeFirstKey(alpha, blend, current, setup);
    return absoluteValue(time, alpha, blend, current, setup, value1(time));
}

float CurveTimeline::absoluteValue(float time, float alpha, MixBlend blend, float current, float setup,
                                   float value) const {
    if (time < frames_[0]) return beforeFirstKey(alpha, blend, current, setup);
    if (blend == MixBlend::Setup) return setup + (value - setup) * alpha;
    // Add has no case of its own here and mixes toward the value just as Replace does.
    return current + (value - current) * alpha;
}

float CurveTimeline::scaleValue(float time, float alpha, MixBlend blend, MixDirection direction, float current,
                                float setup) const {
    if (time < frames_[0]) return beforeFirstKey(alpha, blend, current, setup);
    // The key is a factor: 1.5 on a setup of 2 targets 3.
    return scaleBlend(value1(time) * setup, alpha, blend, direction, current, setup);
}

float CurveTimeline::scaleBlend(float value, float alpha, MixBlend blend, MixDirection direction, float current,
                                float setup) {
    // At full alpha the target is taken with its own sign, so the sign handling below matters for
    // partial mixes only.
    if (alpha == 1) return blend == MixBlend::Add ? current + value - setup : value;
    if (blend == MixBlend::Add) return current + (value - setup) * alpha;
    // Mixing out keeps the sign of the base and uses the target's magnitude: current 1, value -2,
    // alpha 0.5 gives 1.5, where mixing in gives -1.5.
    if (direction == MixDirection::Out) {
        if (blend == MixBlend::Setup) return setup + (std::abs(value) * sign(setup) - setup) * alpha;
        return current + (std::abs(value) * sign(current) - current) * alpha;
    }
    // Mixing in: start from the base's magnitude with the target's sign so a flip does not pass through 0.
    const float base = std::abs(blend == MixBlend::Setup ? setup : current) * sign(value);
    return base + (value - base) * alpha;
}

} // namespace spine
