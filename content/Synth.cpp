#include "content/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content::synth {

std::vector<float> render(const std::vector<Note>& notes, double seconds, unsigned seed) {
    const size_t total = static_cast<size_t>(seconds * kRate);
    std::vector<float> out(total, 0.0f);
    uint32_t rng = seed * 2654435761u + 1;
    for (const Note& n : notes) {
        const size_t begin = static_cast<size_t>(std::max(0.0, n.start) * kRate);
        const size_t len = static_cast<size_t>(n.length * kRate);
        double phase = 0;
        double lowpass = 0;
        for (size_t i = 0; i < len && begin + i < total; ++i) {
            const double t = double(i) / kRate;
            const double u = double(i) / double(len);
            double f = n.freqEnd > 0 ? n.freq + (n.freqEnd - n.freq) * u : n.freq;
            if (n.vibrato > 0) f *= 1.0 + 0.03 * std::sin(2 * M_PI * n.vibrato * t);
            phase += f / kRate;
            phase -= std::floor(phase);
            double v = 0;
            switch (n.wave) {
                case Wave::Sine: v = std::sin(2 * M_PI * phase); break;
                case Wave::Square: v = phase < 0.5 ? 0.6 : -0.6; break;
                case Wave::Triangle: v = 4 * std::fabs(phase - 0.5) - 1; break;
                case Wave::Saw: v = 2 * phase - 1; break;
                case Wave::Noise: {
                    rng = rng * 1664525u + 1013904223u;
                    const double white = double(rng >> 8) / double(1 << 24) * 2 - 1;
                    // The note's frequency sets how bright the noise is.
                    const double k = std::min(1.0, f / 8000.0);
                    lowpass += (white - lowpass) * k;
                    v = lowpass;
                    break;
                }
            }
            double env = n.attack > 0 ? std::min(1.0, t / n.attack) : 1.0;
            env *= n.decay > 0 ? std::pow(1.0 - u, 1.0 + 2.0 * n.decay) : std::min(1.0, (1.0 - u) * 20.0);
            out[begin + i] += static_cast<float>(v * env * n.volume);
        }
    }
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 0.95f)
        for (float& s : out) s *= 0.95f / peak;
    return out;
}

void makeLoop(std::vector<float>& samples, double fadeSeconds) {
    const size_t fade = std::min(samples.size() / 2, static_cast<size_t>(fadeSeconds * kRate));
    if (fade == 0) return;
    const size_t n = samples.size();
    for (size_t i = 0; i < fade; ++i) {
        const float w = float(i) / float(fade);
        samples[i] = samples[i] * w + samples[n - fade + i] * (1 - w);
    }
    samples.resize(n - fade);
}

}  // namespace content::synth
