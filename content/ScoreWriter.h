#pragma once
// Writes scores from a compact note text, on a grid of sixteenth notes, so pieces read like sheet music.
#include "content/SoundFont.h"

#include <string>
#include <vector>

namespace content {

/// A chord of a bar (or half bar): root key and the keys above it.
struct Chord {
    int root = 60;              ///< MIDI key of the root near middle C
    std::vector<int> intervals; ///< semitones above the root, root (0) included
};

/// Parses chord names such as "C", "Am", "F#m", "D7". Unknown names give C major.
Chord chordNamed(const std::string& name);

class ScoreWriter {
  public:
    /// `sixteenth` is the length of a sixteenth note in samples (an integer, so bars fall on whole samples).
    explicit ScoreWriter(int64_t sixteenth) : step_(sixteenth) {}

    void channel(int channel, int program, int volume = 100, int reverb = 40);

    /// Notes one after another from sixteenth `at`: "C5/4" is C in octave 5 held four sixteenths, "F#4",
    /// "Bb3", "r/2" a rest, "C5+E5/8" a chord; a note without "/n" keeps the previous length; "|" (a bar line) only
    /// helps the reader. Returns the sixteenth after the last note. `gate` shortens each sounding note (1: full
    /// length).
    int line(int channel, int at, const std::string& text, int velocity, double gate = 0.95);

    /// Single note, for accompaniment patterns.
    void note(int channel, int at, int length, int key, int velocity);

    struct ChordAt {
        int at = 0;    ///< sixteenth where the chord starts
        int span = 16; ///< sixteenths it lasts
        Chord chord;
    };
    /// Bars of chords from sixteenth `at`: "C Am F,G C" (a comma splits a bar into halves).
    static std::vector<ChordAt> chords(int at, const std::string& text);

    int64_t sixteenth() const { return step_; }
    Score score(int sixteenths, bool loop, double tail = 2.5) const;

  private:
    int64_t step_;
    std::vector<ScoreChannel> channels_;
    std::vector<ScoreNote> notes_;
};

} // namespace content
