/*
 * Animates a slot's light colour, alpha and dark colour from flat keys whose layout depends on the
 * channel set. The constructor derives the entry count and property ids from that set. apply
 * copies the slot's colours into local arrays, changes them there and writes them back at the end.
 * Before the first key it moves toward the setup colours or leaves the slot alone, depending on
 * the blend; from the first key on it samples the keys and mixes them in by alpha.
 */
#include "spine/SlotColorTimeline.h"

#include "spine/Skeleton.h"

#include <algorithm>

namespace spine {

namespace {

// Floats per key: the key time plus one for each channel, so Rgba2 takes 1 + 4 + 3 = 8.
std::size_t entriesOf(SlotColorTimeline::Channels c) {
    switch (c) {
    case SlotColorTimeline::Channels::Rgba:
        return 5;
    case SlotColorTimeline::Channels::Rgb:
        return 4;
    case SlotColorTimeline::Channels::Alpha:
        return 2;
    case SlotColorTimeline::Channels::Rgba2:
        return 8;
    case SlotColorTimeline::Channels::Rgb2:
        return 7;
    }
    return 2;
}

// Colour and alpha have separate ids, so an Rgba and an Alpha timeline on the same slot share just
// the alpha id.
std::vector<PropertyId> idsOf(SlotColorTimeline::Channels c, int slot) {
    const auto s = static_cast<uint32_t>(slot);
    switch (c) {
    case SlotColorTimeline::Channels::Rgba:
        return {makePropertyId(Property::Rgb, s), makePropertyId(Property::Alpha, s)};
    case SlotColorTimeline::Channels::Rgb:
        return {makePropertyId(Property::Rgb, s)};
    case SlotColorTimeline::Channels::Alpha:
        return {makePropertyId(Property::Alpha, s)};
    case SlotColorTimeline::Channels::Rgba2:
        return {makePropertyId(Property::Rgb, s), makePropertyId(Property::Alpha, s),
                makePropertyId(Property::Rgb2, s)};
    case SlotColorTimeline::Channels::Rgb2:
        return {makePropertyId(Property::Rgb, s), makePropertyId(Property::Rgb2, s)};
    }
    return {};
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Blends `n` channels of `color` (r, g, b, a order) toward `target`.
void blendChannels(float* color, const float* target, int n, float alpha) {
    // Moves each channel the fraction alpha of the way to its target: 0.2 toward 1 at alpha 0.25
    // gives 0.4.
    for (int k = 0; k < n; ++k) color[k] = clamp01(color[k] + (target[k] - color[k]) * alpha);
}

} // namespace

SlotColorTimeline::SlotColorTimeline(Channels channels, std::size_t frameCount, int slotIndex)
    : CurveTimeline(Kind::Other, frameCount, entriesOf(channels), idsOf(channels, slotIndex)), channels_(channels),
      slotIndex_(slotIndex) {}

void SlotColorTimeline::setFrame(std::size_t frame, float time, const float* values) { setValues(frame, time, values); }

void SlotColorTimeline::apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                              MixBlend blend, MixDirection) const {
    Slot& slot = *skeleton.slots()[static_cast<std::size_t>(slotIndex_)];
    // A slot on an inactive bone keeps its colours untouched.
    if (!slot.bone().isActive()) return;
    const SlotData& data = slot.data();
    float light[4] = {slot.color.r, slot.color.g, slot.color.b, slot.color.a};
    float dark[3] = {slot.darkColor.r, slot.darkColor.g, slot.darkColor.b};
    const float setupLight[4] = {data.color.r, data.color.g, data.color.b, data.color.a};
    const float setupDark[3] = {data.darkColor.r, data.darkColor.g, data.darkColor.b};
    const bool hasLightRgb = channels_ != Channels::Alpha;
    const bool hasAlpha = channels_ == Channels::Rgba || channels_ == Channels::Alpha || channels_ == Channels::Rgba2;
    const bool hasDark = channels_ == Channels::Rgba2 || channels_ == Channels::Rgb2;

    if (time < frames_[0]) {
        // This branch ignores alpha: the setup values are copied in full rather than blended.
        if (blend == MixBlend::Setup) {
            // The whole light colour goes back to setup, even for timelines that key only some channels.
            std::copy(setupLight, setupLight + 4, light);
            if (hasDark) std::copy(setupDark, setupDark + 3, dark);
        } else if (blend == MixBlend::First) {
            if (hasLightRgb) blendChannels(light, setupLight, 3, alpha);
            if (hasAlpha) blendChannels(light + 3, setupLight + 3, 1, alpha);
            if (hasDark) blendChannels(dark, setupDark, 3, alpha);
        } else {
            return;
        }
    } else {
        const std::size_t i = search(time);
        // Seven floats fit the largest layout, Rgba2, whose eight entries include the time.
        float key[7];
        const int n = static_cast<int>(frameEntries()) - 1;
        for (int k = 0; k < n; ++k) key[k] = sample(i, static_cast<std::size_t>(k), time);
        // Starting from the current colours lets channels without keys pass through the full-alpha
        // copy below unchanged, apart from clamping.
        float keyLight[4] = {light[0], light[1], light[2], light[3]};
        float keyDark[3] = {dark[0], dark[1], dark[2]};
        // k advances only past channels that the layout contains, so the dark red is read from
        // key[4] for Rgba2 but from key[3] for Rgb2.
        int k = 0;
        if (hasLightRgb) {
            keyLight[0] = key[k++];
            keyLight[1] = key[k++];
            keyLight[2] = key[k++];
        }
        if (hasAlpha) keyLight[3] = key[k++];
        if (hasDark) {
            keyDark[0] = key[k++];
            keyDark[1] = key[k++];
            keyDark[2] = key[k++];
        }
        if (alpha == 1) {
            for (int c = 0; c < 4; ++c) light[c] = clamp01(keyLight[c]);
            for (int c = 0; c < 3; ++c) dark[c] = clamp01(keyDark[c]);
        } else {
            // Setup restarts the keyed channels from the setup colour, so the slot's present value
            // has no influence: setup red 1 and key red 0 at alpha 0.25 give 0.75. The other
            // blends start from the current colour.
            if (blend == MixBlend::Setup) {
                if (hasLightRgb) std::copy(setupLight, setupLight + 3, light);
                if (hasAlpha) light[3] = setupLight[3];
                if (hasDark) std::copy(setupDark, setupDark + 3, dark);
            }
            if (hasLightRgb) blendChannels(light, keyLight, 3, alpha);
            if (hasAlpha) blendChannels(light + 3, keyLight + 3, 1, alpha);
            if (hasDark) blendChannels(dark, keyDark, 3, alpha);
        }
    }
    slot.color = Color(light[0], light[1], light[2], light[3]);
    // Written only when dark channels are keyed; its alpha is fixed at 1, as in the setup data.
    if (hasDark) slot.darkColor = Color(dark[0], dark[1], dark[2], 1);
}

} // namespace spine
