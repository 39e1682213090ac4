#pragma once

#include "spine/CurveTimeline.h"

namespace spine {

/// A slot's light (and, for the two-colour forms, dark) colour. Values are absolute 0..1 and the result is
/// clamped after every blend step.
class SlotColorTimeline : public CurveTimeline {
  public:
    /// Frame layouts: Rgba t r g b a; Rgb t r g b (alpha untouched); Alpha t a;
    /// Rgba2 t r g b a r2 g2 b2; Rgb2 t r g b r2 g2 b2.
    enum class Channels { Rgba, Rgb, Alpha, Rgba2, Rgb2 };

    SlotColorTimeline(Channels channels, std::size_t frameCount, int slotIndex);

    /// `values` holds frameEntries() - 1 floats in the layout above.
    void setFrame(std::size_t frame, float time, const float* values);
    int slotIndex() const { return slotIndex_; }
    Channels channels() const { return channels_; }

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
               MixBlend blend, MixDirection direction) const override;

  private:
    Channels channels_;
    int slotIndex_;
};

} // namespace spine
