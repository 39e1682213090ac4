#pragma once

#include "spine/Timeline.h"

namespace spine {

/// A timeline whose keys interpolate to the next key: linear (default), stepped, or one cubic bezier per
/// value channel. Beziers are pre-sampled at 9 interior points and evaluated as a 10-segment polyline in
/// (time, value), which is what the exported data was tuned against.
class CurveTimeline : public Timeline {
  public:
    CurveTimeline(Kind kind, std::size_t frameCount, std::size_t frameEntries, std::vector<PropertyId> propertyIds);

    void setLinear(std::size_t frame) { curveTypes_[frame] = Linear; }
    void setStepped(std::size_t frame) { curveTypes_[frame] = Stepped; }
    /// Sets the bezier of value `channel` for the segment from key `frame` to the next key: end points
    /// (t1, v1), (t2, v2) and handles (cx1, cy1), (cx2, cy2), all absolute times and values. Call channel 0
    /// first; the frame then uses beziers for every channel.
    void setBezier(std::size_t frame, std::size_t channel, float t1, float v1, float cx1, float cy1, float cx2,
                   float cy2, float t2, float v2);

  protected:
    /// Stores key `frame`: its time, then frameEntries() - 1 values.
    void setValues(std::size_t frame, float time, const float* values);
    /// Interpolated value of `channel` at `time` in the segment starting at float index `i` (a key start
    /// found by search()). The last key holds its value.
    float sample(std::size_t i, std::size_t channel, float time) const {
        const std::size_t entries = frameEntries();
        const float v = frames_[i + 1 + channel];
        if (i + entries >= frames_.size()) return v;
        const uint32_t type = curveTypes_[i / entries];
        const float t0 = frames_[i], t1 = frames_[i + entries], v1 = frames_[i + entries + 1 + channel];
        if (type == Linear) return v + (time - t0) / (t1 - t0) * (v1 - v);
        if (type == Stepped) return v;
        return bezierAt(type - BezierBase + channel, time, t0, v, t1, v1);
    }
    /// Curve fraction 0..1 of the segment at `i` for timelines whose keys carry no per-channel values
    /// (deform): the bezier, if any, runs from (t1, 0) to (t2, 1).
    float percent(std::size_t i, float time) const;

    /// Single-value helpers (frame layout: time, value).
    float value1(float time) const { return sample(search(time), 0, time); }
    /// Setup-relative value (rotate, translate, shear) blended onto `current` per `blend`.
    float relativeValue(float time, float alpha, MixBlend blend, float current, float setup) const;
    /// Absolute value (constraint mixes, physics settings) blended onto `current` per `blend`.
    float absoluteValue(float time, float alpha, MixBlend blend, float current, float setup) const;
    /// Same, with an already sampled value.
    float absoluteValue(float time, float alpha, MixBlend blend, float current, float setup, float value) const;
    /// Scale multiplier of setup, with the sign handling that keeps a flip from passing through 0.
    float scaleValue(float time, float alpha, MixBlend blend, MixDirection direction, float current, float setup) const;
    /// Value before the first key: setup for Setup, a fade toward setup for First, unchanged otherwise.
    static float beforeFirstKey(float alpha, MixBlend blend, float current, float setup);
    static float scaleBlend(float value, float alpha, MixBlend blend, MixDirection direction, float current,
                            float setup);

  private:
    enum : uint32_t { Linear = 0, Stepped = 1, BezierBase = 2 };
    static constexpr std::size_t BezierSize = 18; // 9 sampled points

    float bezierAt(std::size_t bezier, float time, float t0, float v0, float t1, float v1) const;

    std::vector<uint32_t> curveTypes_; // per key: Linear, Stepped or BezierBase + first bezier of the key
    std::vector<float> beziers_;
};

} // namespace spine
