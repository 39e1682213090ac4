/*
 * Synthesises the game's sound effects from tones and filtered noise. Small builders such as
 * blip(), grains() and clink() return sample buffers, the recipes layer these with mix() at start
 * times in seconds, and effectRecipes() maps sound names to recipes. Every recipe that needs
 * chance seeds its own Random with a fixed number, so no generator is shared between recipes.
 * Within one recipe the draws follow each other, so an added draw changes the later ones. Looped
 * sounds need either an overlap for foldLoop() or whole cycles per loop.
 */
#include "content/Effects.h"

#include <cmath>

namespace content {
namespace {

using namespace synth;
using Kind = Filter::Kind;

// The value is captured by copy, so the curve stays usable after this call has returned.
Curve constant(double v) {
    return [v](double) { return v; };
}

// A sine blip sweeping from `from` to `to` Hz over its life: bubbles, pops, beeps.
Samples blip(double from, double to, double length, double decay, double level = 1,
             std::vector<double> harmonics = {}) {
    // The last factor forces the level to zero over the final 10 ms, however slow the decay is, so
    // the sound does not end in a click. For a length of 0.06 it is 0.5 at t = 0.055.
    return tone(
        length, [=](double t) { return glide(t, length, from, to); },
        [=](double t) { return level * attackDecay(t, 0.003, decay) * std::min(1.0, (length - t) / 0.01); }, harmonics);
}

// A dry burst of tiny grains through a band: the crack of a crisp bite, the crinkle of a bag.
Samples grains(Random& rng, double length, double centre, double q, int count, double grainLength = 0.004) {
    Samples out = silence(length);
    for (int i = 0; i < count; ++i) {
        // Starts stop two grain lengths before the end and a grain lasts at most one and a half,
        // so each one finishes inside the buffer. With the default 4 ms grain the last start is 8
        // ms before the end and the longest grain takes 6 ms. `length` must exceed two grain
        // lengths.
        const double at = rng.between(0, length - grainLength * 2), level = rng.between(0.2, 1.0);
        const double g = grainLength * rng.between(0.5, 1.5);
        mix(out,
            noise(g, rng, Kind::BandPass, constant(centre * rng.between(0.7, 1.4)), q,
                  [g](double t) { return hump(t, g); }),
            at, level);
    }
    return out;
}

// One bite: a dense crunch under a quick swell and fall, with a soft thump of the jaw.
Samples bite(Random& rng, double centre, double length, int density) {
    // Grains are scattered evenly over the length, so the loop below is what gives the bite its
    // swell and fall. A bite of 0.18 s gets a decay of 0.06 s. The thump is mixed in afterwards
    // and keeps its own envelope.
    Samples crunch = grains(rng, length, centre, 1.2, density, 0.003);
    for (size_t i = 0; i < crunch.size(); ++i) crunch[i] *= float(attackDecay(double(i) / kRate, 0.01, length / 3));
    mix(crunch, blip(150, 80, 0.08, 0.03, 0.25), 0);
    return crunch;
}

// `at` holds the start of each bite in seconds. Each bite draws its own centre within 10 percent
// of the given one, and all share one generator, so no bite simply repeats the last. The buffer
// starts empty, so its length comes from the bites mixed in.
Samples chewing(uint32_t seed, double centre, std::vector<double> at, double length, int density) {
    Random rng(seed);
    Samples out;
    for (double t : at) mix(out, bite(rng, centre * rng.between(0.9, 1.1), length, density), t);
    softEdges(out);
    return out;
}

// A small bright bar of metal: inharmonic partials that fade fast, highs first.
Samples clink(double freq, double ring) {
    // Each partial is a ratio to `freq`, a level and a ring time. With ring = 0.08 the sound lasts
    // 0.24 s, while the top partial has a ring time of only 0.012 s.
    return struck(ring * 3, freq,
                  {{1, 1, ring}, {2.756, 0.45, ring * 0.5}, {5.404, 0.2, ring * 0.25}, {8.933, 0.08, ring * 0.15}});
}

// The rising pitch makes the swallow, and a short noise layer 10 ms in adds wetness. The caller
// passes the generator, so gulps drawn in a row differ.
Samples gulp(Random& rng) {
    Samples g = blip(rng.between(170, 200), rng.between(380, 440), 0.09, 0.04, 0.8, {0.3});
    mix(g, noise(0.06, rng, Kind::BandPass, constant(700), 2, [](double t) { return 0.3 * hump(t, 0.06); }), 0.01);
    return g;
}

// Pulses of filtered noise at the blade or firing rate: rotors, fans and engines.
Samples pulsed(Random& rng, double seconds, double rate, double colour, double sharpness, double level) {
    return noise(seconds, rng, Kind::LowPass, constant(colour), 0.9, [=](double t) {
        // The position within the current pulse, from 0 up to 1. Each pulse starts at `level` and
        // falls towards level * (1 - sharpness): with both at 0.8 it goes from 0.8 to about 0.16.
        // A sharpness of 0 gives steady noise.
        const double phase = t * rate - std::floor(t * rate);
        return level * (1 - sharpness + sharpness * std::exp(-phase * 6));
    });
}

// Works on its own copy of the samples. Both times divide, so they must be above zero. Where the
// two ramps overlap in a short sound the lower one applies, and an empty buffer comes back empty.
Samples fadeInOut(Samples s, double in, double out) {
    const double length = double(s.size()) / kRate;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kRate;
        s[i] *= float(std::min({1.0, t / in, (length - t) / out}));
    }
    return s;
}

// --- water -------------------------------------------------------------------------------------------

// A tap running: low rushing noise that swells slowly, with a few bubbles in it.
Samples waterFlow() {
    // The noise is rendered 0.3 s longer than the loop, and the same `fade` goes to foldLoop(), so
    // the two must change together. The slow swells repeat every 1.5 s and every 1 s, two and
    // three times in the 3 s loop, so their levels agree where it joins.
    const double loop = 3, fade = 0.3;
    Random rng(11);
    Samples s = noise(loop + fade, rng, Kind::LowPass, constant(900), 0.7,
                      [](double t) { return 0.6 + 0.1 * std::sin(2 * M_PI * t / 1.5); });
    mix(s,
        noise(loop + fade, rng, Kind::BandPass, constant(2400), 1.2,
              [](double t) { return 0.25 + 0.1 * std::sin(2 * M_PI * t); }),
        0);
    for (int i = 0; i < 14; ++i) {
        const double f = rng.between(450, 1100);
        // A bubble may start just before 3 s and still ends by 3.05 s, inside the 3.3 s rendered.
        // Bubbles have to be mixed in before the fold to be carried across the join.
        mix(s, blip(f, f * 1.7, 0.05, 0.015, 0.18), rng.between(0, loop));
    }
    foldLoop(s, fade);
    return s;
}

// A spray: a soft, high hiss with the flutter of the nozzle.
Samples spray() {
    // The 8 Hz flutter fits the 2 s loop sixteen times, so it is at the same point at both ends.
    const double loop = 2, fade = 0.2;
    Random rng(12);
    Samples s = noise(loop + fade, rng, Kind::BandPass, constant(5000), 0.8,
                      [](double t) { return 0.7 + 0.12 * std::sin(2 * M_PI * 8 * t); });
    // Only the band noise passes through this filter. The high-pass layer is mixed in afterwards
    // and so keeps its top end.
    Filter soft(Kind::LowPass, 9000);
    for (float& v : s) v = soft.run(v);
    mix(s, noise(loop + fade, rng, Kind::HighPass, constant(2500), 0.7, constant(0.15)), 0);
    foldLoop(s, fade);
    return s;
}

// A shower: broad falling water with drops pattering on skin.
Samples shower() {
    const double loop = 3, fade = 0.3;
    Random rng(13);
    Samples s = noise(loop + fade, rng, Kind::LowPass, constant(4500), 0.6, constant(0.35));
    mix(s, noise(loop + fade, rng, Kind::BandPass, constant(1200), 0.8, constant(0.25)), 0);
    // As in waterFlow(), the drops start within the loop, last only 25 ms and go in before the
    // fold.
    for (int i = 0; i < 70; ++i) {
        const double f = rng.between(900, 2600);
        mix(s, blip(f, f * 1.4, 0.025, 0.007, rng.between(0.1, 0.3)), rng.between(0, loop));
    }
    foldLoop(s, fade);
    return s;
}

Samples bubbles() {
    Random rng(14);
    Samples s = silence(0.9);
    for (int i = 0; i < 11; ++i) {
        const double f = rng.between(350, 900), length = rng.between(0.03, 0.07);
        // Starts are 70 ms apart with up to 30 ms of jitter, so the last comes at 0.76 s at the
        // latest. With the longest bubble of 70 ms it ends by 0.83 s, inside the 0.9 s buffer.
        mix(s, blip(f, f * rng.between(1.6, 2.2), length, length / 2, rng.between(0.5, 1)),
            0.03 + i * 0.07 + rng.between(0, 0.03));
    }
    return s;
}

// --- brushing ----------------------------------------------------------------------------------------

// Bristles going to and fro: bands of noise under stroke-shaped swells, brighter on the way out.
Samples strokes(uint32_t seed, double seconds, double perSecond, double centre) {
    Random rng(seed);
    const double stroke = 1 / perSecond;
    // Even strokes use 1.2 times the centre and odd ones 0.8. At 5 strokes a second and a centre
    // of 3000 that is 0.2 s at 3600 Hz, then 0.2 s at 2400 Hz. The level curve restarts with each
    // stroke, so pitch changes and swells stay in step.
    Samples s = noise(
        seconds, rng, Kind::BandPass, [=](double t) { return centre * (int(t / stroke) % 2 ? 0.8 : 1.2); }, 0.9,
        [=](double t) { return 0.9 * hump(std::fmod(t, stroke), stroke); });
    // Sixty grains for each second keep the bristle texture equally dense whatever the length; 1.6
    // s gets 96.
    mix(s, grains(rng, seconds, centre * 1.8, 1.5, int(seconds * 60), 0.002), 0, 0.3);
    return s;
}

// --- metal, bags, paper ------------------------------------------------------------------------------

Samples pickMetal() { return fadeInOut(clink(2200, 0.08), 0.0005, 0.05); }

// Two blades meeting: the second clink is lower, softer and 90 ms later. The fade comes last so
// that it covers the end of both.
Samples snip() {
    Samples s = clink(3000, 0.05);
    mix(s, clink(2500, 0.07), 0.09, 0.8);
    return fadeInOut(s, 0.0005, 0.05);
}

Samples tinkle() { return fadeInOut(clink(3300, 0.05), 0.0005, 0.04); }

Samples clank() {
    Samples s = struck(0.6, 1150, {{1, 1, 0.18}, {1.58, 0.5, 0.12}, {2.76, 0.3, 0.06}, {4.1, 0.15, 0.03}});
    Random rng(21);
    mix(s, noise(0.01, rng, Kind::BandPass, constant(3000), 1, [](double t) { return 0.4 * hump(t, 0.01); }), 0);
    return fadeInOut(s, 0.0005, 0.1);
}

Samples rustle(uint32_t seed, double length, double centre, int count) {
    Random rng(seed);
    Samples s = grains(rng, length, centre, 1.2, count);
    // The floor of 0.3 keeps the grains at either end from vanishing, while the middle reaches
    // full level.
    for (size_t i = 0; i < s.size(); ++i) s[i] *= float(0.3 + 0.7 * hump(double(i) / kRate, length));
    mix(s,
        noise(length, rng, Kind::BandPass, constant(centre * 0.6), 0.7,
              [=](double t) { return 0.2 * hump(t, length); }),
        0);
    return s;
}

Samples pat() {
    Random rng(22);
    Samples s = noise(0.25, rng, Kind::LowPass, constant(900), 0.7,
                      [](double t) { return 0.8 * attackDecay(t, 0.004, 0.05); });
    mix(s, blip(160, 90, 0.12, 0.04, 0.7), 0);
    // The rustle seeds its own generator, so changing it leaves the draws of this recipe alone.
    mix(s, rustle(23, 0.2, 3500, 12), 0.03, 0.4);
    return s;
}

Samples paperFlap() {
    Random rng(24);
    Samples s = silence(0.35);
    // Two flaps of 0.12 s, the second starting 10 ms before the first has ended, so they run into
    // one movement. The low thump at 0.12 s falls just after the second flap begins.
    for (double at : {0.0, 0.11})
        mix(s,
            noise(
                0.12, rng, Kind::BandPass, [](double t) { return glide(t, 0.12, 2200, 900); }, 0.9,
                [](double t) { return attackDecay(t, 0.008, 0.03); }),
            at);
    mix(s, blip(130, 80, 0.1, 0.03, 0.5), 0.12);
    return s;
}

// --- whooshes, pops, engines -------------------------------------------------------------------------

Samples whoosh(double from, double to, double length) {
    // The seed depends on the start pitch, so the rising whoosh (531) and the falling one (2631)
    // get different noise. `from` must not be negative, as it is converted to an unsigned number.
    Random rng(31 + uint32_t(from));
    Samples s = noise(
        length, rng, Kind::BandPass, [=](double t) { return glide(t, length, from, to); }, 1.4,
        [=](double t) { return hump(t, length); });
    mix(s, noise(length, rng, Kind::LowPass, constant(500), 0.7, [=](double t) { return 0.3 * hump(t, length); }), 0);
    return s;
}

Samples partyPop() {
    Random rng(32);
    Samples s = noise(0.3, rng, Kind::BandPass, constant(1600), 0.8,
                      [](double t) { return attackDecay(t, 0.002, 0.03); });
    mix(s, blip(150, 60, 0.25, 0.07, 0.9), 0);
    mix(s, grains(rng, 0.3, 5000, 2, 14, 0.003), 0.02, 0.25);
    return s;
}

// A little motor: firing pulses with a whine over them; both repeat a whole number of times per loop.
Samples engine() {
    // In the 2 s loop there are 72 firing pulses, 144 cycles of the 72 Hz tone, 576 of the 288 Hz
    // whine and two of each wobble. Choose new rates so that these counts stay whole.
    const double loop = 2, fade = 0.1;
    Random rng(33);
    Samples s = pulsed(rng, loop + fade, 36, 700, 0.8, 0.8);
    mix(s,
        tone(loop + fade, [](double t) { return 72 + 3 * std::sin(2 * M_PI * t); }, constant(0.35), {0.5, 0.3, 0.15}),
        0);
    mix(s,
        tone(
            loop + fade, [](double t) { return 288 + 6 * std::sin(2 * M_PI * t); }, constant(0.05)),
        0);
    // Warms all the layers together and must run before the fold. Filtering the finished loop
    // would start from an empty filter state and disturb the join.
    Filter warm(Kind::LowPass, 1500);
    for (float& v : s) v = warm.run(v);
    foldLoop(s, fade);
    return s;
}

// A soft sci-fi ray: two warbling sines whose phases come round exactly at the loop's end.
Samples laser() {
    // There is no overlap or fold here, so the whole counts alone close the loop: 1350 and 2025
    // cycles of the two tones, 18 and 9 warbles, and 6 swells of the noise. A loop of 1.4 s would
    // cut the faster warble at 16.8.
    const double loop = 1.5;
    Samples s = tone(loop, [](double t) { return 900 * (1 + 0.12 * std::sin(2 * M_PI * 12 * t)); }, constant(0.6),
                     {0.15});
    mix(s,
        tone(
            loop, [](double t) { return 1350 * (1 + 0.06 * std::sin(2 * M_PI * 6 * t)); }, constant(0.25)),
        0);
    Random rng(34);
    mix(s,
        noise(loop, rng, Kind::BandPass, constant(3000), 2,
              [](double t) { return 0.08 * (1 + std::sin(2 * M_PI * 4 * t)); }),
        0);
    return s;
}

// --- toys --------------------------------------------------------------------------------------------

Samples helicopter() {
    Random rng(41);
    // A sharpness of 0.9 lets the noise drop to about a tenth between beats, which makes the
    // separate chops heard.
    Samples s = pulsed(rng, 1.6, 14, 600, 0.9, 1.0);
    mix(s,
        tone(
            1.6, [](double t) { return 1000 + 80 * t; }, constant(0.06)),
        0);
    return fadeInOut(s, 0.25, 0.45);
}

Samples balloon() {
    Random rng(42);
    const double length = 0.55;
    Samples s = tone(
        length, [&](double t) { return 650 + 450 * hump(t, length * 1.6) + 25 * std::sin(2 * M_PI * 38 * t); },
        [=](double t) { return 0.6 * hump(t, length) * (0.75 + 0.25 * std::sin(2 * M_PI * 45 * t)); },
        {0.5, 0.25, 0.1});
    // Applied to the squeak alone, before the second part is added, and followed by a doubling of
    // the level. The part mixed in at `length` begins where the squeak ends and stays unfiltered.
    Filter band(Kind::BandPass, 1400, 0.8);
    for (float& v : s) v = band.run(v) * 2.0f;
    mix(s,
        tone(
            0.35, [](double t) { return 300 * (1 + 0.15 * std::sin(2 * M_PI * 9 * t) * std::exp(-t * 6)); },
            [](double t) { return 0.7 * attackDecay(t, 0.005, 0.1); }),
        length);
    return s;
}

Samples skateboard() {
    Random rng(43);
    Samples s = noise(1.3, rng, Kind::LowPass, constant(350), 0.8, [](double t) { return 0.9 * hump(t, 1.3); });
    mix(s, noise(1.3, rng, Kind::BandPass, constant(1200), 1, [](double t) { return 0.15 * hump(t, 1.3); }), 0);
    // Five wheel clicks 0.22 s apart, from 0.15 to 1.03 s, all within the 1.3 s of rolling noise.
    for (int i = 0; i < 5; ++i) mix(s, struck(0.1, 820, {{1, 1, 0.02}, {2.3, 0.4, 0.01}}), 0.15 + i * 0.22, 0.35);
    mix(s, struck(0.15, 600, {{1, 1, 0.03}, {2.7, 0.5, 0.015}}), 0, 0.6);
    return s;
}

Samples frisbee() {
    Random rng(44);
    Samples s = noise(
        1.0, rng, Kind::BandPass, [](double t) { return 800 + 1300 * hump(t, 1.2); }, 1.6,
        [](double t) { return hump(t, 1.0); });
    mix(s,
        tone(
            1.0, [](double t) { return 1400 + 400 * hump(t, 1.2); }, [](double t) { return 0.08 * hump(t, 1.0); }),
        0);
    return s;
}

Samples fan() {
    Random rng(45);
    // With a sharpness of only 0.3 the noise keeps about 70 percent of its level between blades,
    // so it hums instead of chopping like the helicopter.
    Samples s = pulsed(rng, 1.6, 18, 900, 0.3, 0.9);
    mix(s, tone(1.6, constant(120), constant(0.12), {0.4}), 0);
    return fadeInOut(s, 0.3, 0.4);
}

Samples football() {
    Random rng(46);
    Samples s = blip(170, 70, 0.25, 0.06, 1);
    mix(s, noise(0.02, rng, Kind::BandPass, constant(2000), 1, [](double t) { return 0.5 * hump(t, 0.02); }), 0);
    double at = 0.38, level = 0.6;
    // `i` is raised before it is used in the step, so the gaps are 0.21 and 0.147 s, not 0.3 and
    // 0.21. The bounces fall at 0.38, 0.59 and 0.737 s with levels 0.6, 0.36 and 0.216.
    for (int i = 0; i < 3; ++i, at += 0.3 * std::pow(0.7, i), level *= 0.6)
        mix(s, blip(240, 180, 0.12, 0.04, level), at);
    return s;
}

Samples robot() {
    Samples s;
    const double notes[] = {880, 660, 990, 740, 1175};
    // Start and end pitch are the same, so each note holds steady. The decay of 0.2 s is longer
    // than the 0.09 s note, so it is the closing ramp in blip() that ends it and leaves a 20 ms
    // gap before the next.
    for (int i = 0; i < 5; ++i) mix(s, blip(notes[i], notes[i], 0.09, 0.2, 0.6, {0.3, 0.12}), i * 0.11);
    mix(s,
        tone(
            0.5, [](double t) { return glide(t, 0.5, 300, 650); },
            [](double t) { return 0.25 * hump(t, 0.5) * (0.7 + 0.3 * std::sin(2 * M_PI * 30 * t)); }, {0.3}),
        0.6);
    mix(s, blip(1320, 1760, 0.12, 0.06, 0.5), 1.12);
    // Runs after all the mixing, so the notes, the sweep and the last chirp are softened alike.
    Filter soft(Kind::LowPass, 3500);
    for (float& v : s) v = soft.run(v);
    return s;
}

// A wind-up toy: a ratchet of clicks that speeds up, then the spring's whirr.
Samples turtle() {
    Samples s;
    double at = 0;
    // `i` is raised before the step uses it, so the gaps shrink from 0.104 to 0.062 s. A last step
    // of 0.056 s follows the ninth click and leaves `at` at 0.72, so the whirr begins at 0.77 s.
    for (int i = 0; i < 9; ++i, at += 0.11 - i * 0.006)
        mix(s, struck(0.05, 2800, {{1, 1, 0.006}, {2.3, 0.5, 0.003}}), at, 0.6);
    Random rng(47);
    mix(s, pulsed(rng, 0.6, 30, 1800, 0.6, 0.35), at + 0.05);
    mix(s, tone(0.6, constant(520), [](double t) { return 0.12 * hump(t, 0.6); }, {0.3}), at + 0.05);
    return fadeInOut(s, 0.001, 0.15);
}

// The cuff pumped three times, then two soft beeps.
Samples bloodPressure() {
    Random rng(48);
    Samples s;
    // The pumps start at 0, 0.24 and 0.48 s and last 0.16 s, so they are over by 0.64 s, well
    // before the first beep at 0.85 s.
    for (int i = 0; i < 3; ++i)
        mix(s,
            noise(
                0.16, rng, Kind::LowPass, [](double t) { return glide(t, 0.16, 400, 900); }, 0.8,
                [](double t) { return hump(t, 0.16); }),
            i * 0.24);
    for (int i = 0; i < 2; ++i)
        mix(s,
            tone(0.12, constant(1000),
                 [](double t) {
                     // Rises over 10 ms, holds, and falls over the last 20 ms, so the beep starts
                     // and stops without a click.
                     return 0.4 * std::min({1.0, t / 0.01, (0.12 - t) / 0.02});
                 },
                 {0.2}),
            0.85 + i * 0.2);
    return s;
}

Samples softClick() {
    Samples s = blip(1200, 750, 0.06, 0.012, 0.8);
    mix(s, struck(0.05, 900, {{1, 0.5, 0.008}, {2.4, 0.2, 0.004}}), 0);
    return fadeInOut(s, 0.0008, 0.02);
}

Samples pickupPop() { return blip(380, 900, 0.16, 0.06, 1, {0.2}); }

} // namespace

// Names are spelled like the entries of kSounds in content/ContentRequirements.cpp, but that list
// also has sounds without a recipe here, such as "Tools/drum", so a lookup can fail.
// "waterFlowLooped" and "Tools/waterFlowLooped" are different sounds. The map is built once and
// holds functions, so nothing is synthesised until an entry is called, and each call renders a new
// buffer.
const std::map<std::string, std::function<Samples()>>& effectRecipes() {
    static const std::map<std::string, std::function<Samples()>> recipes = {
        {"buttonClick", softClick},
        {"assemblePickup", pickupPop},
        {"Whoosh 07", [] { return whoosh(500, 2600, 0.42); }},
        {"Tools/Whoosh 07", [] { return whoosh(2600, 600, 0.38); }},
        {"waterFlowLooped", waterFlow},
        {"Tools/waterFlowLooped", spray},
        {"waterFlowLooped2", shower},
        {"Tools/Bubbles", bubbles},
        {"BrushLoop",
         [] {
             // 1.6 s at 5 strokes a second makes 8 strokes, four out and four back, so the loop
             // starts again on an outward one. An odd number would put two bright strokes side by
             // side.
             Samples s = strokes(51, 1.6, 5, 3000);
             softEdges(s, 0, 0);
             return s;
         }},
        {"Tools/toothBrush", [] { return fadeInOut(strokes(52, 1.2, 8, 3800), 0.02, 0.1); }},
        {"Tools/Bag 04", [] { return rustle(53, 0.35, 4200, 60); }},
        {"Tools/Bag 10", pat},
        {"Tools/Book 02", paperFlap},
        {"Tools/Food Drink 05",
         [] {
             // One generator serves all three gulps, so they differ in pitch. They start at 0,
             // 0.28 and 0.56 s.
             Random rng(54);
             Samples s;
             for (int i = 0; i < 3; ++i) mix(s, gulp(rng), i * 0.28);
             return s;
         }},
        {"Tools/Food Eat 01",
         [] {
             // The arguments are seed, band centre in Hz, bite starts, bite length and grains per
             // bite. The last bite here starts at 0.5 s and ends at 0.68 s.
             return chewing(61, 3600, {0, 0.26, 0.5}, 0.18, 90);
         }},
        {"Tools/Food Eat 02",
         [] {
             return chewing(62, 1300, {0, 0.3, 0.6}, 0.22, 45);
         }},
        {"Tools/Food Eat 03",
         [] {
             return chewing(63, 2000, {0, 0.32, 0.56, 0.8}, 0.2, 70);
         }},
        {"Tools/Food Eat 04",
         [] {
             return chewing(64, 4300, {0, 0.35}, 0.24, 120);
         }},
        {"Tools/Food Eat 05",
         [] {
             // The quickest chewing of the five: bites every 0.17 s that last 0.12 s, which leaves
             // 50 ms between them. A longer bite needs wider starts or they run together.
             return chewing(65, 2600, {0, 0.17, 0.34, 0.51}, 0.12, 50);
         }},
        {"Tools/Metal Tools 01", pickMetal},
        {"Tools/Metal Tools 02", snip},
        {"Tools/Metal Tools 03", tinkle},
        {"Tools/Metal Tools 05", clank},
        {"Tools/Punch 7", partyPop},
        {"Tools/Engine 7 Loop", engine},
        {"Tools/Weapon 16 Loop (Laser)", laser},
        {"Tools/helicopter", helicopter},
        {"Tools/balloons", balloon},
        {"Tools/skateBoard", skateboard},
        {"Tools/frisbee", frisbee},
        {"Tools/fan", fan},
        {"Tools/football", football},
        {"Tools/robot", robot},
        {"Tools/turtle", turtle},
        {"Tools/bpMachine", bloodPressure},
    };
    return recipes;
}

} // namespace content
