#pragma once
// Loudness as a listener hears it (K-weighted, gated, in LUFS) and sample peaks, to even out the pack's levels.
#include <vector>

namespace content {

struct SoundLevel {
    double lufs = -100;    ///< integrated loudness
    double peakDb = -100;  ///< highest sample, dBFS
    double seconds = 0;
};

SoundLevel measureLevel(const std::vector<float>& samples, int sampleRate = 44100);

/// Scales the samples to `targetLufs`, unless that would lift a peak above `ceilingDb`; then the peak decides.
void normaliseLevel(std::vector<float>& samples, double targetLufs, double ceilingDb = -1.5, int sampleRate = 44100);

}  // namespace content
