#pragma once
// Small synthesis kit for the pack's effects and voices: seeded noise, tunable filters, envelopes and mixing.
// Every generator takes curves (functions of time in seconds), so a sound can sweep in pitch, colour and level.
#include <cstdint>
#include <functional>
#include <vector>

namespace content::synth {

constexpr int kRate = 44100;
using Samples = std::vector<float>;
using Curve = std::function<double(double)>;

size_t samplesOf(double seconds);
Samples silence(double seconds);

/// Seeded noise and dice, so every render of a sound is the same.
class Random {
  public:
    explicit Random(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    float noise(); ///< white, -1 ... 1
    double between(double low, double high);
    uint32_t next();

  private:
    uint32_t state_;
};

/// Two-pole filter that can be retuned every sample.
class Filter {
  public:
    enum class Kind { LowPass, HighPass, BandPass };
    Filter(Kind kind, double freq, double q = 0.7071) : kind_(kind) { tune(freq, q); }
    void tune(double freq, double q);
    float run(float x);

  private:
    Kind kind_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Envelopes.
double attackDecay(double t, double attack, double decay);     ///< linear rise, then exponential fall (time constant)
double hump(double t, double length);                          ///< smooth rise and fall over `length`, 0 outside
double glide(double t, double length, double from, double to); ///< exponential sweep, held after `length`

/// A sine (with `harmonics[i]` the level of partial i+2) whose pitch and level follow the curves.
Samples tone(double seconds, const Curve& freq, const Curve& level, const std::vector<double>& harmonics = {});

/// Noise through a filter whose centre follows `freq`, shaped by `level`.
Samples noise(double seconds, Random& rng, Filter::Kind kind, const Curve& freq, double q, const Curve& level);

/// A struck object: decaying sines at `ratios` of `freq`, each with its level and decay time constant.
struct Mode {
    double ratio, level, decay;
};
Samples struck(double seconds, double freq, const std::vector<Mode>& modes, double attack = 0.0005);

void mix(Samples& into, const Samples& sound, double at, double gain = 1);
/// Crossfades (equal power) `fadeSeconds` past the end into the start, then drops that overhang: a sound
/// rendered that much longer than its loop then wraps without a click.
void foldLoop(Samples& samples, double fadeSeconds);
/// Short fades at both ends so nothing starts or stops with a click.
void softEdges(Samples& samples, double in = 0.002, double out = 0.01);

} // namespace content::synth
