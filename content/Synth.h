#pragma once
// Tiny synthesizer for the pack's sounds: every sound is a sum of short notes and noise bursts.
#include <vector>

namespace content::synth {

constexpr int kRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Note {
    double start = 0;       ///< seconds
    double length = 0.2;    ///< seconds
    double freq = 440;      ///< Hz at the start
    double freqEnd = 0;     ///< Hz at the end (0: same as freq)
    double volume = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.005;  ///< seconds
    double decay = 1.0;     ///< 1: linear fade to zero over the note; 0: held, then a short release
    double vibrato = 0;     ///< Hz of pitch wobble (depth 3 %)
};

/// Renders the notes into `seconds` of mono samples; a seeded noise generator keeps output repeatable.
std::vector<float> render(const std::vector<Note>& notes, double seconds, unsigned seed = 1);

/// Crossfades the end into the start so the sound loops without a click.
void makeLoop(std::vector<float>& samples, double fadeSeconds = 0.05);

}  // namespace content::synth
