#pragma once
// Loudness as a listener hears it (K-weighted, gated, in LUFS) and sample peaks, to even out the pack's levels.
#include <vector>

namespace content {

struct SoundLevel {
    double lufs = -100;   ///< integrated loudness
    double peakDb = -100; ///< highest sample, dBFS
    double seconds = 0;
};

SoundLevel measureLevel(const std::vector<float>& samples, int sampleRate = 44100);

/// Brings the samples to `targetLufs` with peaks at most `ceilingDb`. Sharp sounds (crunches, knocks) whose
/// peaks stand far above their body have those peaks held down by a fast limiter, by at most `maxLimitDb`;
/// past that the peak decides and the sound stays quieter.
void normaliseLevel(std::vector<float>& samples, double targetLufs, double ceilingDb = -1.5, double maxLimitDb = 12,
                    int sampleRate = 44100);

} // namespace content
