#include "content/Voices.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace content {
namespace {

using namespace synth;

// One moment of a call: pitch, the three formants (Hz) and loudness. A call glides between its points.
struct Point {
    double t, pitch, f1, f2, f3, level;
};

struct Call {
    std::vector<Point> points;
    double breath = 0.05;  ///< breathy noise in the voice
    double growl = 0;      ///< depth of a rough flutter (bears, pigs)
    double growlRate = 30; ///< Hz
    double vibrato = 0;    ///< depth as a fraction of the pitch
    double width = 1;      ///< formant bandwidth scale: wide is soft, narrow is nasal
    double tilt = 1.2;     ///< how fast the harmonics fall off: higher is darker
};

Point at(const Call& c, double t) {
    const auto& p = c.points;
    if (t <= p.front().t) return p.front();
    if (t >= p.back().t) return p.back();
    size_t i = 1;
    while (p[i].t < t) ++i;
    const Point &a = p[i - 1], &b = p[i];
    const double u = (t - a.t) / (b.t - a.t), s = u * u * (3 - 2 * u);
    auto mixLog = [s](double x, double y) { return x * std::pow(y / x, s); };
    return {t,
            mixLog(a.pitch, b.pitch),
            mixLog(a.f1, b.f1),
            mixLog(a.f2, b.f2),
            mixLog(a.f3, b.f3),
            a.level + (b.level - a.level) * s};
}

// Additive synthesis: every harmonic of the pitch takes the level the formants give its frequency.
Samples sing(const Call& c, uint32_t seed) {
    const double length = c.points.back().t;
    Samples out(samplesOf(length));
    Random rng(seed);
    Filter breathBand(Filter::Kind::BandPass, 2000, 1.2);
    double phase = 0;
    std::vector<double> amps;
    Point p = c.points.front();
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        if (i % 32 == 0) {
            p = at(c, t);
            breathBand.tune(p.f2, 1.2);
            const int count = std::max(1, int(std::min(9000.0, kRate * 0.45) / p.pitch));
            amps.assign(size_t(count), 0);
            const double formants[3][3] = {
                {p.f1, 90 * c.width, 1}, {p.f2, 130 * c.width, 0.6}, {p.f3, 200 * c.width, 0.3}};
            for (int k = 1; k <= count; ++k) {
                const double f = k * p.pitch;
                double a = 0;
                for (const auto& fm : formants) {
                    const double d = (f - fm[0]) / (fm[1] + 0.08 * fm[0]);
                    a += fm[2] / std::sqrt(1 + d * d);
                }
                amps[size_t(k - 1)] = a / std::pow(k, c.tilt * 0.5);
            }
        }
        const double pitch = p.pitch * (1 + c.vibrato * std::sin(2 * M_PI * 6 * t));
        phase += pitch / kRate;
        phase -= std::floor(phase);
        double v = 0;
        for (size_t k = 0; k < amps.size(); ++k) v += amps[k] * std::sin(2 * M_PI * phase * double(k + 1));
        v += c.breath * 4 * breathBand.run(rng.noise());
        const double rough = 1 - c.growl * (0.5 + 0.5 * std::sin(2 * M_PI * c.growlRate * t));
        out[i] = float(v * p.level * rough);
    }
    softEdges(out, 0.004, 0.02);
    return out;
}

// A call repeated at `starts`, each time `lift` higher than the last.
Samples calls(const Call& c, std::vector<double> starts, double lift, uint32_t seed) {
    Samples out;
    for (size_t i = 0; i < starts.size(); ++i) {
        Call again = c;
        for (Point& p : again.points) p.pitch *= std::pow(lift, double(i));
        mix(out, sing(again, seed + uint32_t(i)), starts[i], i == 0 ? 1.0 : 0.9);
    }
    return out;
}

// A puppy's yip: quick up and down, open and bright, twice.
Samples puppy() {
    Call yip{{{0, 620, 700, 1500, 3000, 0},
              {0.02, 820, 950, 1600, 3100, 1},
              {0.08, 900, 900, 1500, 3000, 0.9},
              {0.15, 600, 600, 1300, 2800, 0}},
             0.12,
             0,
             30,
             0,
             1.2,
             1.0};
    return calls(yip, {0, 0.22}, 1.08, 71);
}

// A kitten's mew: "mi-a-ow", the mouth opening then rounding, the pitch arching.
Samples kitty() {
    Call mew{{{0, 700, 400, 2600, 3600, 0},
              {0.06, 820, 450, 2500, 3500, 0.8},
              {0.22, 980, 950, 1700, 3300, 1},
              {0.4, 820, 600, 1100, 3000, 0.8},
              {0.55, 650, 420, 900, 2900, 0}},
             0.06,
             0,
             30,
             0.012,
             1.0,
             1.1};
    return sing(mew, 72);
}

// A bunny's soft nose squeaks, breathy and quick, with a sniff.
Samples bunny() {
    Call eek{{{0, 1100, 600, 2900, 4000, 0}, {0.02, 1350, 600, 3000, 4200, 1}, {0.08, 1250, 550, 2800, 4000, 0}},
             0.35,
             0,
             30,
             0,
             1.3,
             1.4};
    Samples s = calls(eek, {0, 0.13, 0.26}, 1.05, 73);
    Random rng(74);
    for (double t : {0.42, 0.5})
        mix(s,
            noise(
                0.05, rng, Filter::Kind::BandPass, [](double) { return 3500.0; }, 1.5,
                [](double u) { return 0.25 * hump(u, 0.05); }),
            t);
    return s;
}

// A bear cub's friendly "hrr-ooh": low, rounded, with a soft rumble that clears.
Samples bear() {
    Call hroo{{{0, 170, 450, 900, 2300, 0},
               {0.12, 220, 520, 950, 2400, 0.9},
               {0.4, 270, 480, 850, 2400, 1},
               {0.7, 210, 400, 750, 2300, 0}},
              0.08,
              0.45,
              28,
              0.01,
              1.0,
              1.6};
    return sing(hroo, 75);
}

// A panda's questioning bleat: nasal "mm-eh?", rising, with a little tremble.
Samples panda() {
    Call bleat{{{0, 330, 300, 1200, 2500, 0},
                {0.1, 350, 320, 1250, 2600, 0.8},
                {0.3, 430, 520, 1850, 2700, 1},
                {0.55, 520, 550, 1900, 2800, 0}},
               0.05,
               0.3,
               9,
               0,
               0.7,
               1.3};
    return sing(bleat, 76);
}

// A fox kit's chatter: four quick, high yelps.
Samples fox() {
    Call yelp{{{0, 880, 800, 1700, 3200, 0}, {0.015, 1050, 850, 1750, 3300, 1}, {0.06, 950, 700, 1500, 3000, 0}},
              0.15,
              0,
              30,
              0,
              1.1,
              1.0};
    return calls(yelp, {0, 0.1, 0.2, 0.34}, 1.03, 77);
}

// A piglet's oink: nasal and grunty, twice, the second one higher.
Samples piggy() {
    Call oink{{{0, 250, 400, 1000, 2300, 0},
               {0.04, 320, 450, 1050, 2400, 1},
               {0.14, 300, 420, 950, 2300, 0.9},
               {0.22, 220, 380, 850, 2200, 0}},
              0.06,
              0.6,
              55,
              0,
              0.6,
              1.2};
    return calls(oink, {0, 0.3}, 1.12, 78);
}

// A mouse's squeaks: tiny, very high and almost pure.
Samples mouse() {
    Call squeak{{{0, 2400, 2600, 5000, 7000, 0}, {0.015, 3000, 3000, 5200, 7200, 1}, {0.07, 2700, 2800, 5000, 7000, 0}},
                0.05,
                0,
                30,
                0,
                1.5,
                2.5};
    return calls(squeak, {0, 0.11, 0.22}, 1.04, 79);
}

} // namespace

Samples animalVoice(const std::string& pet, double pitch) {
    static const std::map<std::string, Samples (*)()> voices = {
        {"Puppy", puppy}, {"Kitty", kitty}, {"Bunny", bunny}, {"Bear", bear},
        {"Panda", panda}, {"Fox", fox},     {"Piggy", piggy}, {"Mouse", mouse},
    };
    const auto it = voices.find(pet);
    if (it != voices.end()) return it->second();
    Call chirp{
        {{0, pitch, 700, 1800, 3000, 0}, {0.05, pitch * 1.2, 800, 1900, 3100, 1}, {0.25, pitch, 600, 1600, 2900, 0}}};
    return calls(chirp, {0, 0.3}, 1.2, 80);
}

} // namespace content
