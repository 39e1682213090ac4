#pragma once
// Renders note scores through the General MIDI soundfont, so music and jingles play on sampled instruments.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

/// One instrument of a score on its own MIDI channel (9 is the percussion kit).
struct ScoreChannel {
    int channel = 0;
    int program = 0; ///< General MIDI program, 0-based
    int volume = 100;
    int reverb = 40; ///< reverb send, 0 ... 127
};

struct ScoreNote {
    int64_t start = 0;  ///< samples
    int64_t length = 0; ///< samples
    int channel = 0;
    int key = 60;
    int velocity = 90;
};

struct Score {
    std::vector<ScoreChannel> channels;
    std::vector<ScoreNote> notes;
    int64_t length = 0; ///< samples of notes; a loop repeats after exactly this many
    double tail = 2.0;  ///< seconds rendered past `length` for releases and reverb
    bool loop = false;  ///< fold the tail onto the head so the end flows into the start; else keep it
};

/// The soundfont every score plays on (fixed when the build is configured).
const std::string& soundFontPath();

/// Renders the score to mono samples at 44.1 kHz. Rendering is repeatable: no dither, no chorus, fixed
/// reverb. Empty (with `error` set) when the soundfont cannot be loaded.
std::vector<float> renderScore(const Score& score, std::string* error);

} // namespace content
