/*
 * Turns note and chord text into MIDI keys and sample positions. Lines and single notes append to
 * one growing list, with sixteenths multiplied by the samples in a sixteenth, and a score is a
 * copy of what has gathered so far. Bad note text gives a negative key, while a bad chord name
 * falls back to C. Chord spans are only returned and add no notes by themselves.
 */
#include "content/ScoreWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace content {
namespace {

int pitchClass(char letter) {
    switch (letter) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        return -1;
    }
}

// "F#5" -> 78; -1 when the text is no note.
int keyOf(const std::string& text) {
    if (text.empty()) return -1;
    int pc = pitchClass(text[0]);
    if (pc < 0) return -1;
    size_t i = 1;
    if (i < text.size() && text[i] == '#') pc++, i++;
    else if (i < text.size() && text[i] == 'b') pc--, i++;
    if (i >= text.size()) return -1;
    // A flat may take the pitch class below zero and still land right: "Cb4" gives 12 * 5 - 1 =
    // 59, the key of B3.
    return 12 * (std::atoi(text.c_str() + i) + 1) + pc;
}

} // namespace

Chord chordNamed(const std::string& name) {
    Chord c;
    int pc = name.empty() ? 0 : pitchClass(name[0]);
    if (pc < 0) pc = 0;
    size_t i = 1;
    if (i < name.size() && name[i] == '#') pc++, i++;
    else if (i < name.size() && name[i] == 'b') pc--, i++;
    // The clamp matters for an empty name, where i is 1 and substr would throw.
    const std::string kind = name.substr(std::min(i, name.size()));
    // Wraps into 48 to 59, so "Cb" gives 59 and "B#" gives 48.
    c.root = 48 + (pc + 12) % 12;
    if (kind == "m") c.intervals = {0, 3, 7};
    else if (kind == "7") c.intervals = {0, 4, 7, 10};
    else if (kind == "m7") c.intervals = {0, 3, 7, 10};
    else c.intervals = {0, 4, 7};
    return c;
}

void ScoreWriter::channel(int channel, int program, int volume, int reverb) {
    channels_.push_back({channel, program, volume, reverb});
}

int ScoreWriter::line(int channel, int at, const std::string& text, int velocity, double gate) {
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), '|', ' ');
    std::istringstream in(spaced);
    std::string token;
    int length = 4;
    while (in >> token) {
        const size_t slash = token.find('/');
        // The length outlives the token, and a rest such as "r/2" changes it for later notes too.
        if (slash != std::string::npos) length = std::atoi(token.c_str() + slash + 1);
        const std::string keys = token.substr(0, slash);
        if (keys != "r") {
            std::stringstream parts(keys);
            std::string part;
            while (std::getline(parts, part, '+')) {
                const int key = keyOf(part);
                if (key < 0) {
                    std::fprintf(stderr, "lumaro-content: score note \"%s\" is not a note\n", part.c_str());
                    // Only this part is dropped; the token still takes its time, so later notes
                    // stay on the beat.
                    continue;
                }
                notes_.push_back({at * step_, static_cast<int64_t>(length * step_ * gate), channel, key, velocity});
            }
        }
        at += length;
    }
    return at;
}

void ScoreWriter::note(int channel, int at, int length, int key, int velocity) {
    // Ends an eighth of a sixteenth early, whatever the length: with a step of 800, four
    // sixteenths sound for 3100 samples.
    notes_.push_back({at * step_, length * step_ - step_ / 8, channel, key, velocity});
}

std::vector<ScoreWriter::ChordAt> ScoreWriter::chords(int at, const std::string& text) {
    std::vector<ChordAt> out;
    std::istringstream in(text);
    std::string bar;
    while (in >> bar) {
        if (bar == "|") continue;
        const size_t comma = bar.find(',');
        if (comma == std::string::npos) {
            out.push_back({at, 16, chordNamed(bar)});
        } else {
            out.push_back({at, 8, chordNamed(bar.substr(0, comma))});
            out.push_back({at + 8, 8, chordNamed(bar.substr(comma + 1))});
        }
        at += 16;
    }
    return out;
}

Score ScoreWriter::score(int sixteenths, bool loop, double tail) const {
    Score s;
    s.channels = channels_;
    s.notes = notes_;
    s.length = sixteenths * step_;
    s.loop = loop;
    s.tail = tail;
    return s;
}

} // namespace content
