/*
 * Builds short pieces from note strings and hands them out through a map from sound name to the
 * function that makes the score. A piece sets its step length in samples, assigns instruments to
 * channels, writes lines of notes from a start step, and finally asks for the score with its
 * length in steps. That order matters, since the score is taken from what the writer has received
 * so far. In most pieces the length is typed by hand, so a change to the notes can call for a new
 * length as well.
 */
#include "content/Jingles.h"

#include "content/ScoreWriter.h"

namespace content {
namespace {

// General MIDI program numbers, counted from zero.
constexpr int kCelesta = 8, kGlockenspiel = 9, kMusicBox = 10, kMarimba = 12, kXylophone = 13, kNylonGuitar = 24,
              kPizzicato = 45, kHarp = 46, kFlute = 73;

// Sixteenths of 0.07 s; the score keeps `sixteenths` of them and lets the last notes ring for `ring` seconds.
constexpr int64_t kStep = 3087;

// A length holds for the notes after it until a new one is given: 1 + 1 + 1 + 8 gives the 11 steps
// passed to score.
Score points() {
    ScoreWriter w(kStep);
    w.channel(0, kGlockenspiel, 100, 50);
    w.channel(1, kCelesta, 110, 50);
    w.line(0, 0, "C6/1 E6 G6 C7/8", 84);
    w.line(1, 0, "C6/1 E6 G6 C7/8", 96);
    return w.score(11, false, 1.0);
}

Score award() {
    ScoreWriter w(kStep);
    w.channel(0, kHarp, 110, 60);
    w.channel(1, kGlockenspiel, 100, 60);
    w.line(0, 0, "C5/1 D5 E5 G5 A5 C6 D6 E6 G6 A6 C7/8", 92);
    // The chord enters on step 10, together with the final C7 of the run, and its 10 steps set the
    // total of 20.
    w.line(1, 10, "C7+E7+G7/10", 80);
    return w.score(20, false, 1.0);
}

Score youWin() {
    ScoreWriter w(3969); // 0.09 s
    w.channel(0, kMarimba, 110, 50);
    w.channel(1, kFlute, 90, 60);
    w.channel(2, kPizzicato, 100, 40);
    w.channel(3, kGlockenspiel, 90, 60);
    w.channel(4, kNylonGuitar, 90, 50);
    const char* tune = "G5/2 G5 G5 C6/6 | B5/2 C6 D6 E6/8";
    w.line(0, 0, tune, 96);
    w.line(1, 0, tune, 78);
    w.line(2, 0, "C3/4 G3/4 C3/4 G3/4 C3/8", 90);
    w.line(3, 16, "C6+E6+G6+C7/12", 80);
    w.line(4, 16, "C4+E4+G4+C5+E5/12", 76);
    return w.score(28, false, 1.2);
}

// The argument is evaluated before score is entered, so the notes are already written by then.
// Their end step becomes the length: "E6/1 B6/6" gives 7.
Score ding(int program, const char* notes) {
    ScoreWriter w(kStep);
    w.channel(0, program, 110, 50);
    return w.score(w.line(0, 0, notes, 92), false, 0.6);
}

Score xylophone() {
    ScoreWriter w(kStep);
    w.channel(0, kXylophone, 96, 45);
    // Seven single steps and a double one end at step 9, where the closing chord starts.
    const int end = w.line(0, 0, "C5/1 D5 E5 F5 G5 A5 B5 C6/2", 84);
    w.line(0, end, "E6+G6+C7/6", 80);
    return w.score(end + 6, false, 0.8);
}

Score drum() {
    ScoreWriter w(4410); // 0.1 s
    // Channel 9, counted from zero, is the General MIDI drum channel: note names there choose a
    // drum instead of a pitch.
    w.channel(9, 0, 100, 30);
    // High tom, mid tom, low tom and a bass drum, as on a toy drum kit.
    w.line(9, 0, "D3/2 D3 B2/1 B2 A2/2 C2+A2/4", 92);
    return w.score(10, false, 0.8);
}

Score doll() {
    ScoreWriter w(4410);
    w.channel(0, kMusicBox, 110, 60);
    w.line(0, 0, "E6/2 G6 E6 C6 | D6/1 E6 D6/2 G5/4", 90);
    return w.score(16, false, 1.0);
}

Score surpriseEgg() {
    ScoreWriter w(kStep);
    w.channel(9, 0, 100, 30);
    w.channel(0, kGlockenspiel, 100, 60);
    w.channel(1, kCelesta, 100, 60);
    w.line(9, 0, "C#6/2 C#6/3", 80); // castanets: the shell cracking
    // The shell takes 2 + 3 = 5 steps, so starting on 6 leaves one step of silence before the
    // chime.
    w.line(0, 6, "G5/1 C6 E6 G6+C7/8", 84);
    w.line(1, 6, "G5/1 C6 E6 G6+C7/8", 92);
    return w.score(17, false, 1.0);
}

} // namespace

const std::map<std::string, std::function<Score()>>& jingleScores() {
    // Built once, on the first call; the returned reference stays valid from then on.
    static const std::map<std::string, std::function<Score()>> scores = {
        {"Magic Chimes 05", points},
        {"Magic Chimes 10", award},
        {"You Win (3)", youWin},
        {"Tools/UI Tight 23", [] { return ding(kCelesta, "E6/1 B6/6"); }},
        {"Tools/UI Tight 08", [] { return ding(kMusicBox, "C6/1 E6 G6/6"); }},
        {"Tools/xylophone", xylophone},
        {"Tools/drum", drum},
        {"Tools/doll", doll},
        {"Tools/eggSurprise", surpriseEgg},
    };
    return scores;
}

} // namespace content
