// [content] The pack's sounds: the pieces last long enough, loop without a jump, and render the same every time.
#include "content/Music.h"
#include "content/ScoreWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace content {
namespace {

double rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count));
}

TEST(Music, PiecesLastOverAMinuteLoopSeamlesslyAndRenderAlike) {
    for (auto piece : {homeMusic, playMusic}) {
        std::string error;
        const std::vector<float> s = renderScore(piece(), error);
        ASSERT_FALSE(s.empty()) << error;
        EXPECT_GE(s.size(), 60u * 44100);
        // At the wrap the step from the last sample to the first is an ordinary one, and sound goes on
        // (no silent gap on either side).
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 99 / 100]);
        const double whole = rms(s, 0, s.size()), window = 0.25 * 44100;
        EXPECT_GT(rms(s, 0, size_t(window)), 0.2 * whole);
        EXPECT_GT(rms(s, s.size() - size_t(window), size_t(window)), 0.2 * whole);
        EXPECT_EQ(renderScore(piece(), error), s) << "rendering must be repeatable";
    }
}

TEST(ScoreWriter, NoteTextPlacesNotesOnTheSixteenthGrid) {
    ScoreWriter w(100);
    EXPECT_EQ(w.line(0, 16, "C4/4 E4|r/2 G4+C5/6 F#3 Bb2/1 X9", 80, 1.0), 16 + 4 + 4 + 2 + 6 + 6 + 1 + 1);
    const Score s = w.score(64, false);
    struct Expect {
        int64_t start, length;
        int key;
    };
    const Expect expected[] = {{1600, 400, 60}, {2000, 400, 64}, {2600, 600, 67}, {2600, 600, 72},
                               {3200, 600, 54}, {3800, 100, 46}};
    ASSERT_EQ(s.notes.size(), std::size(expected));  // "X9" is no note and is left out
    for (size_t i = 0; i < s.notes.size(); ++i) {
        EXPECT_EQ(s.notes[i].start, expected[i].start) << i;
        EXPECT_EQ(s.notes[i].length, expected[i].length) << i;
        EXPECT_EQ(s.notes[i].key, expected[i].key) << i;
    }
    EXPECT_EQ(chordNamed("F#m").root, 54);
    EXPECT_EQ(chordNamed("F#m").intervals, (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(chordNamed("D7").intervals, (std::vector<int>{0, 4, 7, 10}));
}

}  // namespace
}  // namespace content
