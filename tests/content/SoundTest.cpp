// [content] The pack's sounds: the pieces last long enough, loops wrap without a jump, pieces render the same
// every time, MP3s read back at their exact length, and the levels are even.
#include "PackFixture.h"

#include "content/Effects.h"
#include "content/Loudness.h"
#include "content/Mp3Reader.h"
#include "content/Mp3Writer.h"
#include "content/Music.h"
#include "content/ScoreWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace content {
namespace {

// Root mean square of count samples starting at from. The range must lie inside the vector and
// count must be above zero, since the sum is divided by it.
double rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(count));
}

// At the wrap the step from the last sample to the first is an ordinary one, and sound goes on (no silent
// gap on either side).
void expectSeamlessLoop(const std::vector<float>& s, const std::string& name) {
    // More than one second at 44100 Hz, which makes the quarter-second windows and the first and
    // last sample below valid. A failure here leaves this helper but not the test that called it.
    ASSERT_GT(s.size(), 44100u) << name;
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    // Finds the 99th percentile step without a full sort: for 44100 steps that is index 43659.
    // Leaving out the largest hundredth keeps a few sharp attacks from raising the limit for the
    // wrap.
    std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 99 / 100), steps.end());
    EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 99 / 100]) << name;
    // The window is 11025 samples. Each end must reach a fifth of the whole sound's level, about
    // 14 dB below it, so the check works for quiet and loud sounds alike.
    const double whole = rms(s, 0, s.size()), window = 0.25 * 44100;
    EXPECT_GT(rms(s, 0, size_t(window)), 0.2 * whole) << name;
    EXPECT_GT(rms(s, s.size() - size_t(window), size_t(window)), 0.2 * whole) << name;
}

TEST(Music, PiecesLastOverAMinuteLoopSeamlesslyAndRenderAlike) {
    for (auto piece : {homeMusic, playMusic}) {
        std::string error;
        const std::vector<float> s = renderScore(piece(), &error);
        ASSERT_FALSE(s.empty()) << error;
        EXPECT_GE(s.size(), 60u * 44100);
        expectSeamlessLoop(s, "music");
        // The score is built anew and compared sample for sample with no tolerance, so any random
        // or leftover state in building or rendering would show.
        EXPECT_EQ(renderScore(piece(), &error), s) << "rendering must be repeatable";
    }
}

TEST(Effects, LoopsWrapSeamlessly) {
    for (const char* name : {"waterFlowLooped", "waterFlowLooped2", "Tools/waterFlowLooped", "BrushLoop",
                             "Tools/Engine 7 Loop", "Tools/Weapon 16 Loop (Laser)"})
        expectSeamlessLoop(effectRecipes().at(name)(), name);
}

TEST(Mp3, ReadsBackTheExactLengthAndTheSignal) {
    const std::string path = (std::filesystem::temp_directory_path() / "lumaro-sound-test.mp3").string();
    // None of these is a multiple of the 1152 samples in an MP3 frame, and 441 is shorter than one
    // frame, so the padding must be cut off for the lengths to match.
    for (size_t length : {size_t(441), size_t(22051), size_t(100000)}) {
        std::vector<float> s(length);
        for (size_t i = 0; i < length; ++i) s[i] = float(0.5 * std::sin(2 * M_PI * 440 * double(i) / 44100));
        ASSERT_TRUE(writeMp3(path, s));
        std::string error;
        const std::vector<float> back = readMp3(path, &error);
        ASSERT_EQ(back.size(), length) << error;
        double diff = 0;
        for (size_t i = 0; i < length; ++i) diff += (back[i] - s[i]) * (back[i] - s[i]);
        // The sine has an RMS of about 0.35. The limit is tight enough to catch bad alignment: a
        // shift of a single sample would already give an error of about 0.022.
        EXPECT_LT(std::sqrt(diff / double(length)), 0.02) << length;
    }
    // With the file gone, the same path serves for the failure case: no samples, and a message
    // that names the path.
    std::filesystem::remove(path);
    std::string error;
    EXPECT_TRUE(readMp3(path, &error).empty());
    EXPECT_NE(error.find(path), std::string::npos);
}

// What the player hears: no file clips, the effects sit within a few dB of each other, the music under them.
TEST(DefaultPackSounds, LevelsAreEvenAndPeaksStayUnderFullScale) {
    std::vector<double> effects, music;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test::freshPack() + "/res/Sounds")) {
        if (entry.path().extension() != ".mp3") continue;
        std::string error;
        const std::vector<float> s = readMp3(entry.path().string(), &error);
        ASSERT_FALSE(s.empty()) << error;
        const SoundLevel level = measureLevel(s);
        EXPECT_LE(level.peakDb, -1.0) << entry.path();
        (entry.path().filename().string().find("Music") != std::string::npos ? music : effects).push_back(level.lufs);
    }
    // These counts also guard the lines below, which dereference the quietest and loudest effect
    // and would have nothing to point at in an empty list.
    ASSERT_EQ(music.size(), 2u);
    ASSERT_GE(effects.size(), 50u);
    const auto [quietest, loudest] = std::minmax_element(effects.begin(), effects.end());
    EXPECT_LE(*loudest - *quietest, 3.0);
    // If the quietest effect were at -18 LUFS, the loudest could reach -15 and each piece of music
    // would have to stay below -19.5.
    for (double m : music) EXPECT_LT(m, *quietest - 1.5);
}

TEST(ScoreWriter, NoteTextPlacesNotesOnTheSixteenthGrid) {
    ScoreWriter w(100);
    // The result is the position after the last token. A token without a length takes the previous
    // one, so E4 lasts 4 and F#3 lasts 6; the bar sign takes no time, the rest does, and so does
    // the unknown X9. That gives 40 in all.
    EXPECT_EQ(w.line(0, 16, "C4/4 E4|r/2 G4+C5/6 F#3 Bb2/1 X9", 80, 1.0), 16 + 4 + 4 + 2 + 6 + 6 + 1 + 1);
    const Score s = w.score(64, false);
    struct Expect {
        int64_t start, length;
        int key;
    };
    // Starts and lengths are sixteenths times 100: the chord begins at 16 + 4 + 4 + 2 = 26, hence
    // 2600, and its two notes share start and length.
    const Expect expected[] = {{1600, 400, 60}, {2000, 400, 64}, {2600, 600, 67},
                               {2600, 600, 72}, {3200, 600, 54}, {3800, 100, 46}};
    ASSERT_EQ(s.notes.size(), std::size(expected)); // "X9" is no note and is left out
    for (size_t i = 0; i < s.notes.size(); ++i) {
        EXPECT_EQ(s.notes[i].start, expected[i].start) << i;
        EXPECT_EQ(s.notes[i].length, expected[i].length) << i;
        EXPECT_EQ(s.notes[i].key, expected[i].key) << i;
    }
    // A chord root without an octave lands on the same key as F#3 above; the intervals are
    // semitones over it, so F#m sounds 54, 57 and 61.
    EXPECT_EQ(chordNamed("F#m").root, 54);
    EXPECT_EQ(chordNamed("F#m").intervals, (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(chordNamed("D7").intervals, (std::vector<int>{0, 4, 7, 10}));
}

} // namespace
} // namespace content
