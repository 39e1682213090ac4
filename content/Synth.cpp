/*
 * Generates and shapes sound as plain sample vectors at kRate. The generators turn a duration into
 * a sample count, then evaluate pitch and level at each sample's time; noise also draws from a
 * caller's Random and passes it through a Filter. The finished vectors are layered with mix and
 * closed off with foldLoop or softEdges, which change their argument in place. Random and Filter
 * carry state from call to call, so the order of calls affects the result.
 */
#include "content/Synth.h"

#include <algorithm>
#include <cmath>

namespace content::synth {

// Rounds to the nearest sample, so 0.01 s gives 441; negative durations give 0.
size_t samplesOf(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kRate + 0.5); }

Samples silence(double seconds) { return Samples(samplesOf(seconds), 0.0f); }

// A xorshift step. Zero would map to itself for ever, but a non-zero state never reaches it.
uint32_t Random::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Uses the upper 24 bits: 0 gives -1, and the largest value lands just short of 1.
float Random::noise() { return float(double(next() >> 8) / double(1 << 23) - 1.0); }

double Random::between(double low, double high) { return low + (high - low) * double(next() >> 8) / double(1 << 24); }

// Computes biquad coefficients and leaves the sample history alone, so retuning in mid-sound does
// not restart the filter. The clamp keeps the frequency below half the sample rate; q must not be
// zero.
void Filter::tune(double freq, double q) {
    const double w0 = 2 * M_PI * std::clamp(freq, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w0) / (2 * q), c = std::cos(w0), a0 = 1 + alpha;
    switch (kind_) {
    case Kind::LowPass:
        b0_ = (1 - c) / 2, b1_ = 1 - c, b2_ = (1 - c) / 2;
        break;
    case Kind::HighPass:
        b0_ = (1 + c) / 2, b1_ = -(1 + c), b2_ = (1 + c) / 2;
        break;
    case Kind::BandPass:
        b0_ = alpha, b1_ = 0, b2_ = -alpha;
        break;
    }
    b0_ /= a0, b1_ /= a0, b2_ /= a0;
    a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
}

float Filter::run(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value of each pair must be shifted before the newer one is overwritten.
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return float(y);
}

double attackDecay(double t, double attack, double decay) {
    if (t < 0) return 0;
    // With a zero attack this branch is never taken, so nothing is divided by zero and the sound
    // starts at full level.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

double hump(double t, double length) {
    if (t <= 0 || t >= length) return 0;
    const double s = std::sin(M_PI * t / length);
    return s * s;
}

double glide(double t, double length, double from, double to) {
    const double u = std::clamp(t / length, 0.0, 1.0);
    // Equal times give equal ratios: halfway from 200 to 800 is 400. Both ends must be non-zero
    // and of the same sign.
    return from * std::pow(to / from, u);
}

// Adds up phase in cycles instead of computing it from time, so a changing pitch bends the wave
// without jumps. Partials at or above 0.45 of the sample rate are left out to avoid aliasing: at
// 5000 Hz the third (15000) stays and the fourth (20000) goes.
Samples tone(double seconds, const Curve& freq, const Curve& level, const std::vector<double>& harmonics) {
    Samples out(samplesOf(seconds));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate, f = freq(t);
        double v = std::sin(2 * M_PI * phase);
        for (size_t h = 0; h < harmonics.size(); ++h)
            if (f * double(h + 2) < kRate * 0.45) v += harmonics[h] * std::sin(2 * M_PI * phase * double(h + 2));
        out[i] = float(v * level(t));
        phase += f / kRate;
        // Dropping whole cycles keeps precision and does not disturb the partials, which are whole
        // multiples.
        phase -= std::floor(phase);
    }
    return out;
}

Samples noise(double seconds, Random& rng, Filter::Kind kind, const Curve& freq, double q, const Curve& level) {
    Samples out(samplesOf(seconds));
    Filter filter(kind, freq(0), q);
    // The band-pass loses level as it narrows; this keeps sweeps of different q comparable.
    const double makeUp = kind == Filter::Kind::BandPass ? std::sqrt(q) * 1.5 : 1.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // Retuning every 32 samples, about 0.7 ms, follows the sweep without trigonometry on each
        // sample.
        if (i % 32 == 0) filter.tune(freq(t), q);
        out[i] = float(filter.run(rng.noise()) * level(t) * makeUp);
    }
    return out;
}

Samples struck(double seconds, double freq, const std::vector<Mode>& modes, double attack) {
    Samples out(samplesOf(seconds));
    for (const Mode& m : modes) {
        const double f = freq * m.ratio;
        if (f >= kRate * 0.45) continue;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / kRate;
            // The pitch is fixed here, so phase can come straight from time.
            out[i] += float(m.level * attackDecay(t, attack, m.decay) * std::sin(2 * M_PI * f * t));
        }
    }
    return out;
}

void mix(Samples& into, const Samples& sound, double at, double gain) {
    const size_t begin = samplesOf(at);
    // Grows the target when the sound runs past its end; nothing is cut off.
    if (into.size() < begin + sound.size()) into.resize(begin + sound.size(), 0.0f);
    for (size_t i = 0; i < sound.size(); ++i) into[begin + i] += float(sound[i] * gain);
}

// With 1100 samples and a fade of 100, samples 1000 to 1099 blend into 0 to 99 and 1000 remain.
// The new first sample is then almost the old sample 1000, which naturally follows 999. Limiting
// the fade to half the length keeps the two regions apart.
void foldLoop(Samples& samples, double fadeSeconds) {
    const size_t fade = std::min(samples.size() / 2, samplesOf(fadeSeconds));
    if (fade == 0) return;
    const size_t loop = samples.size() - fade;
    for (size_t i = 0; i < fade; ++i) {
        const double u = (double(i) + 0.5) / double(fade);
        samples[i] = float(samples[i] * std::sin(M_PI / 2 * u) + samples[loop + i] * std::cos(M_PI / 2 * u));
    }
    samples.resize(loop);
}

// The outermost samples become zero. In a very short sound the two fades may overlap, and both
// then apply.
void softEdges(Samples& samples, double in, double out) {
    const size_t a = std::min(samples.size(), samplesOf(in)), b = std::min(samples.size(), samplesOf(out));
    for (size_t i = 0; i < a; ++i) samples[i] *= float(double(i) / double(a));
    for (size_t i = 0; i < b; ++i) samples[samples.size() - 1 - i] *= float(double(i) / double(b));
}

} // namespace content::synth
