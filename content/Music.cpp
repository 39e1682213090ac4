#include "content/Music.h"

#include "content/ScoreWriter.h"

#include <algorithm>
#include <vector>

namespace content {
namespace {

// General MIDI programs (0-based) and percussion keys.
constexpr int kGlockenspiel = 9, kMarimba = 12, kNylonGuitar = 24, kPizzicato = 45, kFlute = 73;
constexpr int kShaker = 82, kTambourine = 54, kWoodBlock = 77;

enum Ch { Melody = 0, Flute = 1, Bass = 2, Pluck = 3, Glock = 4, Drums = 9 };

int bassKey(const Chord& c) { return c.root > 52 ? c.root - 12 : c.root; }

// Chord tones between `low` and `low` + 12, lowest first.
std::vector<int> voicing(const Chord& c, int low) {
    std::vector<int> keys;
    for (int i : c.intervals) {
        int k = c.root + i;
        while (k < low) k += 12;
        while (k >= low + 12) k -= 12;
        keys.push_back(k);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Roots and fifths on the strong beats; `walk` adds the octave and a pickup.
void bass(ScoreWriter& w, const std::vector<ScoreWriter::ChordAt>& chords, bool walk, int velocity) {
    for (const auto& c : chords) {
        const int root = bassKey(c.chord);
        w.note(Bass, c.at, 3, root, velocity + 6);
        if (c.span == 16) {
            w.note(Bass, c.at + 8, 3, root + 7, velocity);
            if (walk) {
                w.note(Bass, c.at + 6, 2, root + 12, velocity - 14);
                w.note(Bass, c.at + 12, 2, root + 12, velocity - 10);
            }
        } else if (walk) {
            w.note(Bass, c.at + 4, 2, root + 7, velocity - 12);
        }
    }
}

// Bouncy bass for play: a note on every beat, root and fifth in turn.
void bounceBass(ScoreWriter& w, const std::vector<ScoreWriter::ChordAt>& chords, int velocity) {
    for (const auto& c : chords) {
        const int root = bassKey(c.chord);
        for (int b = 0; b < c.span; b += 4)
            w.note(Bass, c.at + b, 2, (b / 4) % 2 ? root + 7 : root, velocity - (b ? 8 : 0));
    }
}

// Plucked chord tones rising and falling in eighths, as a ukulele would pick them.
void arpeggio(ScoreWriter& w, const std::vector<ScoreWriter::ChordAt>& chords, int velocity) {
    for (const auto& c : chords) {
        std::vector<int> k = voicing(c.chord, 60);
        const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int s = 0; s < c.span; s += 2)
            w.note(Pluck, c.at + s, 3, k[order[s / 2] % k.size()], velocity - (s % 4 ? 8 : 0));
    }
}

// The whole chord on the second and fourth beat (or on every off-beat, when `offbeats`).
void strum(ScoreWriter& w, const std::vector<ScoreWriter::ChordAt>& chords, bool offbeats, int velocity) {
    for (const auto& c : chords) {
        const std::vector<int> k = voicing(c.chord, 57);
        for (int s = offbeats ? 2 : 4; s < c.span; s += offbeats ? 4 : 8)
            for (size_t i = 0; i < k.size(); ++i) w.note(Pluck, c.at + s, 2, k[i], velocity - int(i) * 4);
    }
}

// A high chord tone at the start of every other chord, like a bell answering the tune.
void sparkle(ScoreWriter& w, const std::vector<ScoreWriter::ChordAt>& chords, int velocity) {
    for (size_t i = 0; i < chords.size(); i += 2) {
        const std::vector<int> k = voicing(chords[i].chord, 84);
        w.note(Glock, chords[i].at, 8, k[i / 2 % k.size()], velocity);
        w.note(Glock, chords[i].at + 6, 2, k[(i / 2 + 1) % k.size()], velocity - 12);
    }
}

void shaker(ScoreWriter& w, int from, int bars, bool tambourine) {
    for (int s = 0; s < bars * 16; s += 2) w.note(Drums, from + s, 1, kShaker, s % 4 ? 34 : 48);
    if (tambourine)
        for (int s = 4; s < bars * 16; s += 8) w.note(Drums, from + s, 1, kTambourine, 36);
    for (int bar = 0; bar < bars; bar += 4) w.note(Drums, from + bar * 16 + 60, 1, kWoodBlock, 44);
}

} // namespace

// C major, 100 beats a minute, 32 bars (76.8 s): tune, the tune varied on the flute, a middle part, the tune again.
Score homeMusic() {
    ScoreWriter w(6615); // 0.15 s sixteenths
    w.channel(Melody, kMarimba, 110, 50);
    w.channel(Flute, kFlute, 82, 60);
    w.channel(Bass, kPizzicato, 96, 40);
    w.channel(Pluck, kNylonGuitar, 80, 45);
    w.channel(Glock, kGlockenspiel, 52, 70);

    const std::string tuneA = "G4/4 C5 E5 C5 | A4 C5 E5/6 D5/2 | C5/4 F5 A5 F5 | G5/6 F5/2 E5/4 D5 |"
                              "E5/4 G5 C6 G5 | A5 G5 E5 C5 | D5 F5 E5 D5 |";
    const std::string partA = "C Am F G C Am F,G C";
    const std::string partB = "F C Dm G F C Dm G";

    // A: the tune on marimba over plucked chords.
    w.line(Melody, w.line(Melody, 0, tuneA, 92), "C5/12 r/4", 88);
    strum(w, ScoreWriter::chords(0, partA), false, 64);
    bass(w, ScoreWriter::chords(0, partA), false, 82);

    // A': the flute sings a variation, the pluck picks arpeggios, bells answer.
    w.line(Flute, 128,
           "E5/2 F5 G5/4 E5 C5 | C5/2 D5 E5/4 A5/6 G5/2 | F5/2 G5 A5/4 C6 A5 | B4/4 D5 G5/8 |"
           "E5/2 F5 G5/4 C6 G5 | A5 E5 C5 E5 | F5 A5 G5 B4 | C5/8 G4/8",
           84);
    arpeggio(w, ScoreWriter::chords(128, partA), 66);
    bass(w, ScoreWriter::chords(128, partA), false, 82);
    sparkle(w, ScoreWriter::chords(128, partA), 46);

    // B: a new tune on marimba and flute together, a walking bass.
    const std::string tuneB = "A5/6 G5/2 F5/4 A5 | G5/8 E5 | F5/6 E5/2 D5/4 F5 | E5 D5 B4/8 |"
                              "A5/4 C6 A5 F5 | G5 E5 C5/8 | D5/4 F5 A5 F5 | G5 F5 E5 D5";
    w.line(Melody, 256, tuneB, 84);
    w.line(Flute, 256, tuneB, 70);
    strum(w, ScoreWriter::chords(256, partB), true, 58);
    bass(w, ScoreWriter::chords(256, partB), true, 80);
    sparkle(w, ScoreWriter::chords(256, partB), 40);

    // A'': the tune once more with bells an octave up; it ends on G so the loop lands home on C.
    const std::string partEnd = "C Am F G C Am F,G G";
    const int end = w.line(Melody, 384, tuneA, 92);
    w.line(Melody, end, "D5/6 C5/2 B4/4 D5/4", 86);
    w.line(Flute, end, "B4/8 C5/4 D5/4", 64, 1.0);
    w.line(Glock, 384, "G5/4 C6 E6 C6 | A5 C6 E6/6 D6/2 | C6/4 F6 A6 F6 | G6/6 F6/2 E6/4 D6 | r/64", 40);
    arpeggio(w, ScoreWriter::chords(384, partEnd), 64);
    bass(w, ScoreWriter::chords(384, partEnd), false, 82);
    return w.score(512, true);
}

// G major, 112.5 beats a minute, 32 bars (68.3 s): a bouncy marimba tune, a singing flute part, the tune with
// bells, and a call-and-answer part that climbs back to the start.
Score playMusic() {
    ScoreWriter w(5880); // 0.1333 s sixteenths
    w.channel(Melody, kMarimba, 110, 45);
    w.channel(Flute, kFlute, 80, 55);
    w.channel(Bass, kPizzicato, 96, 35);
    w.channel(Pluck, kNylonGuitar, 78, 40);
    w.channel(Glock, kGlockenspiel, 50, 65);
    w.channel(Drums, 0, 70, 30);

    const std::string tuneA = "D5/2 G5 B5 G5 D5 G5 B5/4 | E5/2 G5 B5 G5 E5/4 r/4 | C5/2 E5 G5 E5 C6/4 A5 |"
                              "A5/4 F#5 D5 r | B5/2 A5 G5 A5 B5/4 D6 | B5/2 A5 G5 F#5 E5/8 |"
                              "E5/2 G5 C6/4 D5/2 F#5 A5/4 | G5/8 r/4 D5/4";
    const std::string partA = "G Em C D G Em C,D G";
    const std::string partB = "C G Am D C G Am,D D";
    const std::string partC = "Em C G D Em C G,C D";

    w.line(Melody, 0, tuneA, 90, 0.6);
    strum(w, ScoreWriter::chords(0, partA), true, 60);
    bounceBass(w, ScoreWriter::chords(0, partA), 84);
    shaker(w, 0, 8, false);

    w.line(Flute, 128,
           "E5/6 D5/2 C5/4 E5 | D5/8 B4 | C5/6 B4/2 A4/4 C5 | A4/4 D5 F#5/8 |"
           "E5/4 G5 C6 G5 | B5/6 A5/2 G5/4 D5 | C5 E5 D5 F#5 | A5/12 r/4",
           86);
    arpeggio(w, ScoreWriter::chords(128, partB), 62);
    bounceBass(w, ScoreWriter::chords(128, partB), 82);
    shaker(w, 128, 8, true);

    w.line(Melody, 256, tuneA, 90, 0.6);
    w.line(Glock, 256, "D6/2 G6 B6 G6 D6 G6 B6/4 | r/16 | C6/2 E6 G6 E6 C7/4 A6 | r/16 | r/64", 38, 0.6);
    strum(w, ScoreWriter::chords(256, partA), true, 60);
    bounceBass(w, ScoreWriter::chords(256, partA), 84);
    shaker(w, 256, 8, true);

    // Call on the flute, answer on the marimba.
    w.line(Flute, 384,
           "G5/4 F#5 E5 B4 | r/16 | B5/4 A5 G5 D5 | r/16 | E5/2 F#5 G5/4 B5 G5 | r/16 | D5/4 G5 E5 C5 | r/16", 84);
    w.line(Melody, 384, "r/16 | C5/4 E5 G5/8 | r/16 | F#5/4 E5 D5/8 | r/16 | A5/2 G5 E5/4 C5/8 | r/16 | D5/4 E5 F#5 A5",
           88, 0.7);
    arpeggio(w, ScoreWriter::chords(384, partC), 60);
    bounceBass(w, ScoreWriter::chords(384, partC), 82);
    shaker(w, 384, 8, true);
    sparkle(w, ScoreWriter::chords(384, partC), 36);
    return w.score(512, true);
}

} // namespace content
