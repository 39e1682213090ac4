/*
 * Measures how loud a sound is and scales it towards a target loudness. The samples run through
 * two filters in series, and the squared result is averaged in overlapping blocks, of which the
 * quiet ones are left out. Normalising repeats a cycle of measuring, applying gain and limiting,
 * because holding the peaks down also lowers the loudness just set. It works in place on the
 * caller's samples and ends early once the target is met.
 */
#include "content/Loudness.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// Second-order filter with its coefficients already divided by a0. The last two inputs and outputs
// are kept between calls, so one instance serves one signal, fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values must move first; setting x1 before x2 would lose a sample of history.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The two stages of the K-weighting: a shelf lifting the highs as the head does, and a high-pass for the lows.
Biquad highShelf(double rate) {
    const double gain = 3.99984385397, q = 0.7071752369554193, fc = 1681.9744509555319;
    // Dividing by 40 instead of 20 gives the square root of the linear gain, since the shelf
    // formula ends up with A squared at the top: A is about 1.26 and the lift about 1.58, or 4 dB.
    const double A = std::pow(10.0, gain / 40), w0 = 2 * M_PI * fc / rate, alpha = std::sin(w0) / (2 * q);
    const double c = std::cos(w0), s = 2 * std::sqrt(A) * alpha;
    const double a0 = (A + 1) - (A - 1) * c + s;
    return {A * ((A + 1) + (A - 1) * c + s) / a0, -2 * A * ((A - 1) + (A + 1) * c) / a0,
            A * ((A + 1) + (A - 1) * c - s) / a0, 2 * ((A - 1) - (A + 1) * c) / a0, ((A + 1) - (A - 1) * c - s) / a0};
}

Biquad highPass(double rate) {
    const double q = 0.5003270373253953, fc = 38.13547087613982;
    const double w0 = 2 * M_PI * fc / rate, alpha = std::sin(w0) / (2 * q), c = std::cos(w0);
    const double a0 = 1 + alpha;
    return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// Silence gets -100 in place of the logarithm of zero. A mean square of 0.5 gives -0.691 - 3.01,
// about -3.7.
double toLufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -100; }

} // namespace

SoundLevel measureLevel(const std::vector<float>& samples, int sampleRate) {
    SoundLevel level;
    level.seconds = double(samples.size()) / sampleRate;
    if (samples.empty()) return level;
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    level.peakDb = peak > 0 ? 20 * std::log10(peak) : -100;

    Biquad shelf = highShelf(sampleRate), hp = highPass(sampleRate);
    std::vector<double> power(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const double y = hp.run(shelf.run(samples[i]));
        power[i] = y * y;
    }
    // 400 ms blocks every 100 ms; a sound shorter than a block is one block.
    const size_t block = std::min(samples.size(), size_t(sampleRate * 0.4)), hop = std::max<size_t>(1, sampleRate / 10);
    std::vector<double> blocks;
    // At 44100 Hz a block is 17640 samples and the hop 4410. A tail too short to complete another
    // block does not count towards the loudness.
    for (size_t start = 0; start + block <= samples.size(); start += hop) {
        double sum = 0;
        for (size_t i = start; i < start + block; ++i) sum += power[i];
        blocks.push_back(sum / double(block));
    }
    // Averages the blocks louder than the gate. With none left it returns 0, which toLufs turns
    // into -100.
    auto gatedMean = [&](double gate) {
        double sum = 0;
        int n = 0;
        for (double b : blocks)
            if (toLufs(b) > gate) sum += b, ++n;
        return n ? sum / n : 0.0;
    };
    // The first mean leaves out near silence; the second gate lies 10 below that mean. With a
    // first result of -20, pauses under -30 no longer pull the loudness down.
    const double ungated = gatedMean(-70);
    level.lufs = toLufs(gatedMean(toLufs(ungated) - 10));
    return level;
}

namespace {

// Holds every sample under `ceiling`: the gain falls over `attack` before a peak and recovers over `release`.
void limit(std::vector<float>& s, double ceiling, int sampleRate) {
    const double attackStep = 1.0 / (0.002 * sampleRate), recover = 1 - std::exp(-1.0 / (0.05 * sampleRate));
    std::vector<double> gain(s.size());
    for (size_t i = 0; i < s.size(); ++i) gain[i] = std::fabs(s[i]) > ceiling ? ceiling / std::fabs(s[i]) : 1.0;
    // Walking backwards spreads a dip to the samples before it. At 44100 Hz a step is about 0.011,
    // so a peak needing gain 0.5 starts its fall some 44 samples earlier. The loop condition also
    // copes with an empty vector.
    for (size_t i = s.size(); i-- > 1;) gain[i - 1] = std::min(gain[i - 1], gain[i] + attackStep);
    double g = gain.empty() ? 1.0 : gain[0];
    for (size_t i = 0; i < s.size(); ++i) {
        // Taking the smaller value keeps the gain at or below what this sample needs, while
        // recovery closes a fixed share of the remaining distance to 1.
        g = std::min(gain[i], g + (1 - g) * recover);
        s[i] = float(s[i] * g);
    }
}

} // namespace

void normaliseLevel(std::vector<float>& samples, double targetLufs, double ceilingDb, double maxLimitDb,
                    int sampleRate) {
    const double ceiling = std::pow(10.0, ceilingDb / 20);
    for (int pass = 0; pass < 4; ++pass) {
        const SoundLevel level = measureLevel(samples, sampleRate);
        if (level.peakDb <= -100) return;
        // Lift to the target, but never push the peaks more than `maxLimitDb` into the limiter.
        const double gainDb = std::min(targetLufs - level.lufs, ceilingDb + maxLimitDb / 4 - level.peakDb);
        const float gain = static_cast<float>(std::pow(10.0, gainDb / 20));
        for (float& s : samples) s *= gain;
        // The peaks fit under the ceiling, so the limiter is not needed and the gain just applied
        // stands.
        if (level.peakDb + gainDb <= ceilingDb) return;
        limit(samples, ceiling, sampleRate);
        if (std::fabs(measureLevel(samples, sampleRate).lufs - targetLufs) < 0.2) return;
    }
}

} // namespace content
